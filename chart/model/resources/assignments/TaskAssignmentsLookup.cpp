#include "chart/model/resources/assignments/TaskAssignmentsLookup.h"

#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

// The list is embedded in the task, so it stays valid after the reference
// taken here is dropped, for as long as the task lives.
RuxTaskResources* TaskAssignments(ITask* task)
{
    CComPtr<ITaskResources> assignments;
    if (task == nullptr || FAILED(task->get_Resources(&assignments)) || !assignments)
        return nullptr;
    return dynamic_cast<RuxTaskResources*>(assignments.p);
}

RuxTaskResources* FindTaskAssignmentsForUnit(LONG taskId)
{
    RuxTask* task = FindTaskForUnit(taskId);
    return task != nullptr ? TaskAssignments(task) : nullptr;
}

} // namespace rux::model
