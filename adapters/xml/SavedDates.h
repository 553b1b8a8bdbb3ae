#pragma once
// The dates a document saved with each task, kept while it is read: the
// reader sets a task's start and duration only, and the model computes the
// end with the calendar the document opens with. A task whose dates come out
// otherwise than saved (a start on a day without working time moved on, an
// end its duration no longer reaches) was planned with another calendar; the
// user is told which, as its links may now show gaps.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>
#include <vector>

namespace rux::xmladapter {

class SavedDates {
public:
    void Clear() { saved_.clear(); }
    // The task's start and end as the document wrote them; a task without both is not checked.
    void Note(long id, const std::wstring& start, const std::wstring& end);
    // The names of the tasks without subtasks whose dates differ from the saved ones by more than
    // the hour a saved date is rounded to, in the order read.
    std::vector<std::wstring> Moved(ITaskTree* tree) const;

private:
    struct Saved {
        long id;
        DATE start;
        DATE end;
    };
    std::vector<Saved> saved_;
};

} // namespace rux::xmladapter
