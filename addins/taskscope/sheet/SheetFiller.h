#pragma once
// Filling the project view's rows from the task tree: the whole sheet, or one row
// for the task properties that changed.

#include "addins/taskscope/rows/SheetRowCapacity.h"
#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Rebuilds the row list and every row from the tree; rows left below the new last row are cleared.
void FillSheet(SheetContext& context);
// Writes the cells of next row that depend on the property bits; advances next row when all went well.
HRESULT FillTaskRow(SheetContext& context, ITask* task, LONG bits);
// FillTaskRow for a caller that keeps the operation cell around many rows.
HRESULT WriteTaskRow(SheetContext& context, ITask* task, LONG bits);
// The group-task or the other-task font on columns 1 to 16 of the row.
HRESULT ApplyRowFont(SheetContext& context, LONG row, bool group);
bool HasShownSubtasks(ITask* task);

} // namespace rux::taskscope
