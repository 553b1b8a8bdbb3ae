#pragma once
// The "Depend" and "Resources" texts of a task row, which need the whole row list.

#include "addins/taskscope/sheet/SheetContext.h"

#include <string>
#include <vector>

namespace rux::taskscope {

// "FS3; SS5": each predecessor that has a row, by its translated type code and row number.
std::wstring FormatPredecessors(SheetContext& context, ITask* task);
// The distinct resource names of the task, or of its shown leaf tasks for a group, sorted, joined by "; ".
std::wstring FormatTaskResources(ITask* task);
// The distinct resource names of the task, or of its shown leaf tasks for a group, in the order met.
std::vector<std::wstring> ReadResourceNames(ITask* task);
// The names sorted, those the locale deems equal once (the first), joined by "; ".
std::wstring JoinResourceNames(std::vector<std::wstring> names);
void SetDependCell(SheetContext& context, ITask* task);
void SetAllDependCells(SheetContext& context);
// The task's own text and those of its successors: what a change of its links can touch.
void SetLinkedDependCells(SheetContext& context, ITask* task);
// After rows were inserted or removed at the index (newRows inserted there; removed: the tasks whose rows
// went): the texts that name a row that moved or went away, and the new rows' own.
void SetShiftedDependCells(SheetContext& context, LONG firstIndex, LONG newRows,
                           const std::vector<CComPtr<ITask>>& removed = {});
void SetResourcesCell(SheetContext& context, ITask* task);
void SetCostCell(SheetContext& context, ITask* task);

} // namespace rux::taskscope
