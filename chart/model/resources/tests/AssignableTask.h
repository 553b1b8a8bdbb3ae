#pragma once
// A task that holds an assignment list, standing in for the task class until
// it embeds one: it hands the list out as ITask::Resources and answers the
// list's host calls the way the task is to answer them (sink through the
// tree; employment refresh, then tpResources announced).

#include "chart/model/resources/RuxTaskResources.h"
#include "chart/model/tasks/RuxTask.h"

class AssignableTask : public RuxTask, private ITaskResourcesHost {
public:
    AssignableTask() : assignments(static_cast<ITask*>(this), this) {}

    HRESULT get_Resources(ITaskResources** resources) override;

    RuxTaskResources assignments;

private:
    ITaskResourcesSink* TaskResourcesSink() override;
    void AssignmentsChanged() override;
};
