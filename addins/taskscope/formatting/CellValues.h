#pragma once
// Filling the project view's value cells of one task: percent done, priority,
// cost, and the note and attachment markers. Each stops at the first failing
// sheet or task call and leaves the cell as far as it got.

#include "addins/taskscope/formatting/CellPictures.h"
#include "addins/taskscope/formatting/ViewOptions.h"
#include "addins/taskscope/rows/RowList.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::taskscope {

// The number always, then: a summary task's empty static text, a picture, or a
// percent spin cell, by the options. The operation cell is kept.
HRESULT SetPercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                           LONG row);
// SetPercentDoneCell for a caller that keeps the operation cell itself.
HRESULT WritePercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                             LONG row);
// The same for a task whose last shown subtask is leaving (still in the tree
// while the row is written): filled as for a task without subtasks.
HRESULT SetLeafPercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                               LONG row);
// The number always, then a badge (none for priority 0) or a spin cell 0 to 9,
// by the options. The caller keeps the operation cell.
HRESULT SetPriorityCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task, LONG row);
// Fixed plus variable cost into the task's row; a task without a row is skipped.
HRESULT SetCostCell(IGrid* sheet, const RowList& rows, ITask* task);
// The marker picture when `shown`, else an empty static cell, in column columnId.
HRESULT SetMarkerCell(IGrid* sheet, const wchar_t* columnId, LONG row, bool shown, IDispatch* marker);

// A text note, or an ink note other than the stored empty drawing.
bool HasTaskNote(ITask* task);
// At least one attachment; false when it cannot be told.
bool HasTaskAttachments(ITask* task);

} // namespace rux::taskscope
