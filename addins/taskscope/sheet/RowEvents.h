#pragma once
// The project view's answers to the document's task and resource events: rows
// inserted, removed or rewritten, or the sheet filled again.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Inserts the rows of the task and of its shown descendants at their place.
HRESULT InsertTaskRow(SheetContext& context, ITask* task);
HRESULT OnTaskNew(SheetContext& context, LONG taskId);
HRESULT OnTaskDelete(SheetContext& context, LONG taskId);
HRESULT OnTaskUpdate(SheetContext& context, LONG taskId, LONG bits);
HRESULT OnTaskMove(SheetContext& context, LONG taskId);
HRESULT OnResourceUpdate(SheetContext& context, LONG resourceId, LONG bits);
// The parameters were applied: the rows' dates are shown again in the document's date format.
HRESULT OnParametersChanged(SheetContext& context);
HRESULT OnBeginningTransaction(SheetContext& context);
HRESULT OnEndingTransaction(SheetContext& context);
void UpdateTaskRow(SheetContext& context, ITask* task, LONG bits);

} // namespace rux::taskscope
