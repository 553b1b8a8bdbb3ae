/*
 * Turns the tasks' collapse states into hidden sheet rows and works out where a task's row
 * belongs. The row list is in depth-first order, so a subtree is the run of deeper rows right
 * below its task, and both the hiding and the counting rely on that. A click changes only the
 * task's state; the rows follow when one of the Apply functions runs. List indexes start at 0,
 * while sheet rows and DepthAt start at 1.
 */
#include "addins/taskscope/tree/TreeCollapse.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/tree/ShownTasks.h"

#include <vector>

namespace rux::taskscope {

namespace {

bool IsCollapsed(ITask* task)
{
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    task->get_Collapsed(&collapsed);
    return collapsed == VARIANT_TRUE;
}

struct Level {
    LONG depth;
    bool childrenHidden;
};

// Writes the hidden state of the rows of indexes from first while they are deeper than
// stopDepth; levels holds the ancestors above first. Returns the index after the last row.
LONG HideRows(const TreeView& view, LONG first, LONG stopDepth, std::vector<Level> levels)
{
    LONG index = first;
    for (; index < view.rows.Count(); ++index) {
        const LONG depth = view.rows.DepthAt(index + 1);
        if (depth <= stopDepth)
            break;
        // Drops the levels that are not ancestors of this row: after depths 0, 1, 2 a row of depth
        // 1 removes 2 and 1 and leaves the top-level task on top.
        while (!levels.empty() && levels.back().depth >= depth)
            levels.pop_back();
        const bool hidden = !levels.empty() && levels.back().childrenHidden;
        view.sheet->put_Row(index + 1);
        view.sheet->put_RowHidden(hidden ? VARIANT_TRUE : VARIANT_FALSE);
        const bool hasChildren = index + 1 < view.rows.Count() && view.rows.DepthAt(index + 2) > depth;
        // The hidden state is handed down, so an expanded task below a collapsed one still hides
        // its children.
        levels.push_back({depth, hidden || (hasChildren && IsCollapsed(view.rows.TaskAt(index + 1)))});
    }
    return index;
}

} // namespace

void ApplyCollapsedRows(const TreeView& view)
{
    RedrawOffScope redrawOff(view.sheet);
    CellPositionScope keep(view.sheet);
    // A stop depth of -1 is below each real depth, so the walk covers the whole list.
    HideRows(view, 0, -1, {});
}

LONG ApplyCollapsedSubtree(const TreeView& view, ITask* task)
{
    const LONG index = IndexOf(view.rows, task);
    if (index < 0)
        return -1;
    RedrawOffScope redrawOff(view.sheet);
    CellPositionScope keep(view.sheet);
    // The task's own row may be hidden by an ancestor; its descendants must then stay hidden even
    // when the task itself is expanded.
    const bool hidden = RowIsHidden(view.sheet, index + 1);
    const LONG depth = view.rows.DepthAt(index + 1);
    return HideRows(view, index + 1, depth, {{depth, hidden || IsCollapsed(task)}});
}

HRESULT ClickTreeCell(const TreeView& view, LONG col, LONG row)
{
    LONG headerCols = 1;
    view.sheet->get_RowHeaderCols(&headerCols);
    // A single header column means there are no tree columns to click. The caption row and rows
    // past the last task are ignored too.
    if (headerCols == 1 || row <= 0 || row > view.rows.Count())
        return S_OK;
    RedrawOffScope redrawOff(view.sheet);
    if (HRESULT hr = view.sheet->put_Row(row); FAILED(hr))
        return hr;
    ITask* task = view.rows.TaskAt(row);
    // With 4 header columns the last tree column is -997, so -996 and above are outside. Only the
    // column at the task's own depth holds its box.
    if (col < kTreeLevelColumn || col >= headerCols - 1000 || view.rows.DepthAt(row) != col - kTreeLevelColumn)
        return S_OK;
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    if (HRESULT hr = task->get_Collapsed(&collapsed); FAILED(hr))
        return hr;
    return task->put_Collapsed(collapsed == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
}

LONG CountShownDescendants(const TreeView& view, ITask* task)
{
    // A task with a row has its shown descendants in the rows right below it.
    if (const LONG index = IndexOf(view.rows, task); index >= 0) {
        // For depths 0, 1, 2, 1, 0 the first task stops at index 4 and has 3 descendants. Rows
        // hidden by a collapse count as well.
        LONG below = index + 1;
        while (below < view.rows.Count() && view.rows.DepthAt(below + 1) > view.rows.DepthAt(index + 1))
            ++below;
        return below - index - 1;
    }
    LONG shown = 0;
    // A task without a row is counted from the tree itself, each unfiltered subtask adding itself
    // and its own descendants.
    ForEachShownSubtask(task, [&](ITask* subtask) { shown += 1 + CountShownDescendants(view, subtask); });
    return shown;
}

HRESULT TaskRowPosition(const TreeView& view, ITask* task, LONG* index)
{
    CComPtr<ITask> parent;
    if (HRESULT hr = task->get_ParentTask(&parent); FAILED(hr))
        return hr;
    if (parent && IsFiltered(parent)) {
        *index = -1;
        return S_OK;
    }
    CComPtr<ITasks> siblings;
    HRESULT hr = parent ? parent->get_Subtasks(&siblings) : view.tree->get_RootTasks(&siblings);
    if (FAILED(hr) || !siblings)
        return FAILED(hr) ? hr : E_FAIL;
    LONG count = 0;
    if (hr = siblings->get_Count(&count); FAILED(hr))
        return hr;
    // Starts at the parent's index, or at -1 so that a first root without descendants lands on 0.
    // With the parent at 4, a first sibling with two descendants moves this to 7, and a childless
    // task after it gets 8.
    LONG at = parent ? IndexOf(view.rows, parent) : -1;
    for (LONG position = 0; position < count; ++position) {
        CComPtr<ITask> sibling;
        if (hr = siblings->Item(position, &sibling); FAILED(hr))
            return hr;
        if (!sibling || IsFiltered(sibling))
            continue;
        at += CountShownDescendants(view, sibling) + 1;
        if (sibling.p == task) {
            *index = at;
            return S_OK;
        }
    }
    // A filtered task also ends up here, since the loop passes over it.
    return E_FAIL;
}

} // namespace rux::taskscope
