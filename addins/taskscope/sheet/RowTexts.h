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
// The Depend cells of rows first to last, in order; SetAllDependCells is this for every row, the tasks
// with a text forgotten first.
void SetDependCellsOfRows(SheetContext& context, LONG first, LONG last);
// The task's own text and those of its successors: what a change of its links can touch.
void SetLinkedDependCells(SheetContext& context, ITask* task);
// After newRows rows were inserted at the index: the texts that name a row that moved, and the new rows' own.
void SetShiftedDependCells(SheetContext& context, LONG firstIndex, LONG newRows);
// Every Depend cell last given a text: what rows going away can touch, whatever links are left.
void SetDependCellsWithText(SheetContext& context);
void SetResourcesCell(SheetContext& context, ITask* task);
void SetCostCell(SheetContext& context, ITask* task);

} // namespace rux::taskscope
