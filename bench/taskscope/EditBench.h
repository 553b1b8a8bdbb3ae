#pragma once
// The project view's editing steps of taskscope_bench, run on its bound sheet.

#include "addins/taskscope/sheet/SheetContext.h"

// Times the edits on the row of `leaf` (a task row in the middle of the project).
void RunEditSteps(rux::taskscope::SheetContext& context, ITask* leaf, long size);

// Times the edit of edit_duration once more with the control's events no longer passed on to the
// view: the chart control's reschedule of the tasks that follow `leaf` in its chain, without the rows.
void RunModelEditStep(rux::taskscope::SheetContext& context, ITask* leaf, long size);
