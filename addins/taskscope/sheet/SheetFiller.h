#pragma once
// Filling the project view's rows from the task tree: the whole sheet, or one row
// for the task properties that changed.

#include "addins/taskscope/rows/SheetRowCapacity.h"
#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Rebuilds the row list and every row from the tree; rows left below the new last row are cleared.
void FillSheet(SheetContext& context);
// FillSheet in slices: the first at once, as much as the context's slices allow, the others from the event
// loop, between which the program answers. The sheet is usable meanwhile: what needs every row finishes
// the fill first (FinishFill).
void FillSheetInSlices(SheetContext& context);
// Begins a fill, cancelling one under way: the rows are emptied and the walk of the tree set at its start.
void StartFill(SheetContext& context);
// Takes the fill under way on by at most `units` rows or steps after them and `milliseconds` (0: no bound),
// at least one; true when no fill is left under way.
bool FillSlice(SheetContext& context, LONG units, int milliseconds);
// What is left of a fill under way, at once; nothing without one.
void FinishFill(SheetContext& context);
// Drops a fill under way, its timer with it, leaving the rows written so far.
void CancelFill(SheetContext& context);
bool FillUnderWay(const SheetContext& context);
// When the tree's shape changed while a fill walks it (a task added, or shown or hidden), the walk could
// miss or repeat tasks: the sheet is filled again, whole. True when it was.
bool RefillIfWalking(SheetContext& context);
// Writes the cells of next row that depend on the property bits; advances next row when all went well.
HRESULT FillTaskRow(SheetContext& context, ITask* task, LONG bits);
// FillTaskRow for a caller that keeps the operation cell around many rows.
HRESULT WriteTaskRow(SheetContext& context, ITask* task, LONG bits);
// The group-task or the other-task font on columns 1 to 16 of the row.
HRESULT ApplyRowFont(SheetContext& context, LONG row, bool group);
bool HasShownSubtasks(ITask* task);

} // namespace rux::taskscope
