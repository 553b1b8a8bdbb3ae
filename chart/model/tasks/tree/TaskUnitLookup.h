#pragma once
// How task undo units find their objects again: by ID, through the current
// task tree, on every Do and Undo.

#include "platform/base/WinTypes.h"

namespace rux::model {

class RuxTask;
class RuxTaskTree;
class RuxTasks;

// The current task tree's task with that ID; null when it or the tree is gone.
RuxTask* FindTaskForUnit(LONG taskId);
// The list a unit adds to: the subtasks of parentId, or the root list for 0; null when gone.
RuxTasks* FindTaskListForUnit(LONG parentId);

} // namespace rux::model
