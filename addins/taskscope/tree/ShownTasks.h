#pragma once
// The tasks the project view shows: those not filtered, below shown parents.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskscope {

inline LONG TaskIdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

inline CComPtr<ITask> ParentTaskOf(ITask* task)
{
    CComPtr<ITask> parent;
    task->get_ParentTask(&parent);
    return parent;
}

inline bool IsFiltered(ITask* task)
{
    VARIANT_BOOL filtered = VARIANT_FALSE;
    task->get_Filtered(&filtered);
    return filtered == VARIANT_TRUE;
}

// Calls visit with each subtask of the task that is not filtered, in tree order; a failing read ends the walk.
template <typename Visit>
void ForEachShownSubtask(ITask* task, Visit visit)
{
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    if (FAILED(task->get_Subtasks(&subtasks)) || !subtasks || FAILED(subtasks->get_Count(&count)))
        return;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> subtask;
        if (SUCCEEDED(subtasks->Item(at, &subtask)) && subtask && !IsFiltered(subtask))
            visit(subtask.p);
    }
}

} // namespace rux::taskscope
