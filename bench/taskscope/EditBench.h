#pragma once
// The project view's editing steps of taskscope_bench, run on its bound sheet.

#include "addins/taskscope/sheet/SheetContext.h"

// Times the edits on the row of `leaf` (a task row in the middle of the project).
void RunEditSteps(rux::taskscope::SheetContext& context, ITask* leaf, long size);
