#pragma once
// The value cells of a task row through the add-in's value formatting, with the
// options and pictures of the shared state.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// At sheet set-up: the pictures, unit names and view options are read again.
void PrepareRowValues(SheetContext& context);
CComBSTR DurationText(SheetContext& context, ITask* task);
HRESULT SetNoteCell(SheetContext& context, ITask* task, LONG row);
HRESULT SetAttachmentCell(SheetContext& context, ITask* task, LONG row);

} // namespace rux::taskscope
