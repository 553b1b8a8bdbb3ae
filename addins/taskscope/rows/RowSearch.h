#pragma once
// Where a task stands in the tree and which rows of the sheet are shown.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::taskscope {

// Number of the task's ancestors: 0 for a top-level task. A failing call ends
// the walk as if there were no parent.
LONG TaskDepth(ITask* task);

// The nearest row above `row` that is not hidden, never the header row 0; -1
// when there is none. The sheet's operation cell is kept.
LONG FindPrevVisibleRow(IGrid* sheet, LONG row);
// The nearest row below `row`, up to MaxRows, that is not hidden; -1 when there
// is none or `row` is below 1 or not below MaxRows. The operation cell is kept.
LONG FindNextVisibleRow(IGrid* sheet, LONG row);

} // namespace rux::taskscope
