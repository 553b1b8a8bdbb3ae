/*
 * Keeps a stack of open tasks whose indentations strictly increase; popping those at or beyond a
 * row's indentation leaves its parent on top, or the root.
 */
#include "app/options/excelimport/TaskNesting.h"

namespace rux::excelimport {

LONG TaskNesting::ParentFor(std::size_t indentation)
{
    while (!open_.empty() && open_.back().indentation >= indentation)
        open_.pop_back();
    return open_.empty() ? kRoot : open_.back().task;
}

void TaskNesting::Created(std::size_t indentation, LONG task)
{
    while (!open_.empty() && open_.back().indentation >= indentation)
        open_.pop_back();
    open_.push_back({indentation, task});
}

} // namespace rux::excelimport
