#pragma once
// How the resource code reaches a task's assignment list: through the task's
// ITask::Resources, which hands out the RuxTaskResources the task embeds.
// Assignment undo units find the task by ID in the current task tree on every
// Do and Undo.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class RuxTaskResources;

// The assignment list of the task; null when the task holds none.
RuxTaskResources* TaskAssignments(ITask* task);
// The assignment list of the current task tree's task with that ID; null when the task or the tree is gone.
RuxTaskResources* FindTaskAssignmentsForUnit(LONG taskId);

} // namespace rux::model
