#pragma once
// Collapse in the project view: the hidden rows that follow the tasks' collapse
// states, the click on a task's box, and the place a task's row takes.

#include "addins/taskscope/tree/TreeView.h"

namespace rux::taskscope {

// Recomputes the hidden state of every row: a row is hidden when an ancestor of its task is collapsed.
void ApplyCollapsedRows(const TreeView& view);
// The same for the rows of the task's descendants only (after the task's collapse state changed);
// the last row of its subtree, or its own row when it has no shown descendants, or -1 without a row.
LONG ApplyCollapsedSubtree(const TreeView& view, ITask* task);
// A click on a tree column: toggles the task's collapse state when the click is in the column of its own level.
HRESULT ClickTreeCell(const TreeView& view, LONG col, LONG row);
// The index the task takes in the row list (the index of its last shown descendant), or -1 when
// its parent is filtered; E_FAIL when the task is not among its siblings.
HRESULT TaskRowPosition(const TreeView& view, ITask* task, LONG* index);
// The number of the task's shown descendants.
LONG CountShownDescendants(const TreeView& view, ITask* task);

} // namespace rux::taskscope
