#pragma once
// Where a row dropped in the project view puts its task: onto another task's
// row it becomes that task's first child; into the gap at the top of a row it
// goes after the task of the row above (first child when that task shows
// subtasks); onto the column-header row it becomes the first top-level task.

#include "addins/taskscope/rows/RowList.h"

namespace rux::taskscope {

// Moves the task of row `source` for a drop on row `target` (0 for the header
// row) through one MoveTask of the tree; nothing for a drop that means no
// move. The result of the move is not used.
void MoveDraggedTask(ITaskTree* tree, const RowList& rows, LONG source, LONG target, bool onto);

} // namespace rux::taskscope
