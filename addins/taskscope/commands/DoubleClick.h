#pragma once
// A double click on a task row of the project view: the task's properties or
// its ink editor from the name cell, its notes or its attachments from their
// markers, or the next step of its percent or priority picture.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Only task rows act; the main program's commands act on its selected task.
// The first failing sheet or task call is returned, the commands' results are not.
HRESULT OnDoubleClick(SheetContext& context, LONG col, LONG row);

// The percent step after a double click on picture `choice` (0 to 8, -1 for an
// unknown picture): a quarter up, from 100 % or an unknown picture back to 0.
int NextPercentChoice(int choice);

} // namespace rux::taskscope
