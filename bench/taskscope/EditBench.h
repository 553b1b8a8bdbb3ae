#pragma once
// The project view's editing steps of taskscope_bench, run on its bound sheet.

#include "addins/taskscope/sheet/SheetContext.h"

// Times the edits on the row of `leaf` (a task row in the middle of the project).
void RunEditSteps(rux::taskscope::SheetContext& context, ITask* leaf, long size);

// Times the edit of edit_duration once more as `step`, once the sub-groups' chains are joined into
// one: every task after `leaf` follows, and its row too while the control's events reach the view.
void RunChainEditStep(const char* step, rux::taskscope::SheetContext& context, ITask* leaf, long size);
