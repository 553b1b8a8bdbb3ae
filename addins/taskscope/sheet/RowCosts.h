#pragma once
// The Cost cells. Each row's fixed and variable cost is kept as last computed, so that a group's
// cost is summed from its shown subtasks' values rather than over its whole subtree, and a cell
// whose value did not change is not written again.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Writes the task's cost into its row unless the row shows it already; a task without a row is
// skipped. A task's own cost comes from the task; a group's is the sum of its shown subtasks'
// costs, fixed and variable apart, each rounded to the cent, as the task itself sums them.
HRESULT WriteCostCell(SheetContext& context, ITask* task);
// WriteCostCell for the task of sheet row `row` (from 1). Where the rows follow the tree, a group's
// shown subtasks are the rows below it one level deeper, whose kept costs are read by the IDs the
// rows hold, without asking the group for its subtasks.
HRESULT WriteRowCostCell(SheetContext& context, LONG row);
// WriteCostCell for a task without shown subtasks; false, with nothing written, for a group, whose sum
// the caller writes once its subtasks' costs are known.
bool WriteLeafCostCell(SheetContext& context, ITask* task, HRESULT* result);
// WriteLeafCostCell for the task of sheet row `row` (from 1); where the rows follow the tree, whether it
// is a group and its ID come from the row list rather than from the task.
bool WriteLeafRowCostCell(SheetContext& context, LONG row, HRESULT* result);
// The costs kept for the tasks: after the rows were emptied, or when what a resource costs changed.
void ForgetCosts(SheetContext& context);
// The cost kept for a task whose row went.
void ForgetCost(SheetContext& context, ITask* task);

} // namespace rux::taskscope
