#pragma once
// Which task a new row's task goes under, by the indentation of its name: the
// most recent task whose indentation is smaller and that is still open (no
// row of smaller or equal indentation came since). A row indented deeper than
// any open task therefore lands one level below the last one, however many
// spaces it has: the depth never grows by more than one a row, and the
// nesting takes no call depth from the data.

#include "platform/base/WinTypes.h"

#include <cstddef>
#include <vector>

namespace rux::excelimport {

class TaskNesting {
public:
    static constexpr LONG kRoot = 0; // the project root's identifier

    // The parent for a row of that indentation; closes the tasks it ends.
    LONG ParentFor(std::size_t indentation);
    // The row's task was made: it is open for the rows after it.
    void Created(std::size_t indentation, LONG task);
    // Open tasks, the outermost first.
    std::size_t Depth() const { return open_.size(); }

private:
    struct Open {
        std::size_t indentation;
        LONG task;
    };
    std::vector<Open> open_;
};

} // namespace rux::excelimport
