#include "addins/taskscope/sheet/RowCosts.h"

#include "addins/taskscope/rows/ColumnLookup.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/tree/ShownTasks.h"

#include <cmath>

namespace rux::taskscope {

namespace {

double RoundToCent(double value)
{
    return std::floor(value * 100 + 0.5) * 0.01;
}

// The task's cost as it computes it; a task that cannot tell its cost counts nothing in its group's
// sum, as in the task's own.
SheetContext::RowCost AskedCost(ITask* task, bool& known)
{
    SheetContext::RowCost cost;
    known = SUCCEEDED(task->GetCost(&cost.fixed, &cost.variable));
    if (!known)
        cost = {};
    return cost;
}

// The cost kept for a shown subtask, asked of the task (found by taskOf) the first time.
template <typename TaskOf>
const SheetContext::RowCost& KeptCost(SheetContext& context, LONG id, TaskOf taskOf)
{
    bool added = false;
    SheetContext::RowCost& kept = context.costs.Get(id, &added);
    if (added) {
        bool known = false;
        kept = AskedCost(taskOf(), known);
    }
    return kept;
}

// Keeps the cost for the task and writes it into the row's Cost cell unless the cell shows it already.
HRESULT ShowCost(SheetContext& context, LONG id, LONG row, const SheetContext::RowCost& cost)
{
    SheetContext::RowCost& kept = context.costs[id];
    const bool shown = kept.shown && kept.fixed + kept.variable == cost.fixed + cost.variable;
    kept = cost;
    if (shown) {
        kept.shown = true;
        return S_OK;
    }
    LONG column = 0;
    if (HRESULT hr = LookUpColumn(context.sheet, L"Cost", &column); FAILED(hr))
        return hr;
    const HRESULT hr = context.sheet->SetFloat(column, row, cost.fixed + cost.variable);
    kept.shown = SUCCEEDED(hr);
    return hr;
}

// The cost of a task without shown subtasks, as the task tells it.
HRESULT WriteOwnCost(SheetContext& context, ITask* task, LONG id, LONG row)
{
    bool known = false;
    const SheetContext::RowCost cost = AskedCost(task, known);
    if (!known) {
        // The cell keeps what it shows; the group sums count nothing for the task.
        context.costs[id] = cost;
        return S_OK;
    }
    return ShowCost(context, id, row, cost);
}

} // namespace

HRESULT WriteCostCell(SheetContext& context, ITask* task)
{
    if (task == nullptr)
        return S_OK;
    const LONG id = TaskIdOf(task);
    const LONG row = context.rows.RowOfId(id);
    if (!context.sheet || row < 0)
        return S_OK;
    if (!HasShownSubtasks(task))
        return WriteOwnCost(context, task, id, row);
    double fixed = 0, variable = 0;
    ForEachShownSubtask(task, [&](ITask* subtask) {
        const SheetContext::RowCost& part = KeptCost(context, TaskIdOf(subtask), [&] { return subtask; });
        fixed += part.fixed;
        variable += part.variable;
    });
    return ShowCost(context, id, row, {RoundToCent(fixed), RoundToCent(variable)});
}

HRESULT WriteRowCostCell(SheetContext& context, LONG row)
{
    const RowList& rows = context.rows;
    ITask* task = rows.TaskAt(row);
    if (task == nullptr || !context.sheet)
        return S_OK;
    if (context.sortable)
        return WriteCostCell(context, task);
    const LONG id = rows.IdAt(row);
    const LONG depth = rows.DepthAt(row);
    const LONG count = rows.Count();
    if (rows.DepthAt(row + 1) <= depth)
        return WriteOwnCost(context, task, id, row);
    // The subtasks' rows in tree order, as the task lists them, so the sums add up alike.
    double fixed = 0, variable = 0;
    for (LONG at = row + 1; at <= count; ++at) {
        const LONG below = rows.DepthAt(at);
        if (below <= depth)
            break;
        if (below != depth + 1)
            continue;
        const SheetContext::RowCost& part = KeptCost(context, rows.IdAt(at), [&] { return rows.TaskAt(at); });
        fixed += part.fixed;
        variable += part.variable;
    }
    return ShowCost(context, id, row, {RoundToCent(fixed), RoundToCent(variable)});
}

bool WriteLeafCostCell(SheetContext& context, ITask* task, HRESULT* result)
{
    *result = S_OK;
    if (task == nullptr)
        return true;
    if (HasShownSubtasks(task))
        return false;
    const LONG id = TaskIdOf(task);
    if (const LONG row = context.rows.RowOfId(id); context.sheet && row >= 0)
        *result = WriteOwnCost(context, task, id, row);
    return true;
}

bool WriteLeafRowCostCell(SheetContext& context, LONG row, HRESULT* result)
{
    const RowList& rows = context.rows;
    ITask* task = rows.TaskAt(row);
    if (task == nullptr || context.sortable)
        return WriteLeafCostCell(context, task, result);
    *result = S_OK;
    // A group's shown subtasks are the rows right below it, one level deeper.
    if (rows.DepthAt(row + 1) > rows.DepthAt(row))
        return false;
    if (context.sheet)
        *result = WriteOwnCost(context, task, rows.IdAt(row), row);
    return true;
}

void ForgetCosts(SheetContext& context)
{
    context.costs.Clear();
}

void ForgetCost(SheetContext& context, ITask* task)
{
    context.costs.Erase(TaskIdOf(task));
}

} // namespace rux::taskscope
