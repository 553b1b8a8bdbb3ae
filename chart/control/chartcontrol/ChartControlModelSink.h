#pragma once
// The chart control's sink of model notifications: task, link, assignment and
// resource changes update the task tree window, the chart pane and the
// resources sheet, then reach the clients as the control's events.

#include "chart/model/core/IResourcesSink.h"
#include "chart/model/core/ITaskDependenciesSink.h"
#include "chart/model/core/ITaskResourcesSink.h"
#include "chart/model/core/ITaskTreeSink.h"

namespace rux::model {
class RuxTask;
}

namespace rux::control {

class RuxGanttChartControl;
class TaskTreeItem;
class TaskTreeItemList;

class ChartControlModelSink final : public rux::model::ITaskTreeSink,
                                    public rux::model::IResourcesSink,
                                    public rux::model::ITaskResourcesSink,
                                    public rux::model::ITaskDependenciesSink {
public:
    explicit ChartControlModelSink(RuxGanttChartControl& control) : control_(control) {}

    // ITaskTreeSink
    void OnTaskAdded(ITask* task) override;
    void OnTaskDeleted(ITask* task) override;
    void OnTaskNoop(ITask*) override {}
    void ClearTree() override;
    void OnTaskMoved(ITask* task) override;
    void OnTaskChanged(ITask* task, LONG mask, bool fire) override;
    void Redraw() override;
    // IResourcesSink
    void OnResourceAdd(IResource* resource) override;
    void OnResourceDelete(IResource* resource) override;
    void OnResourcesCleared() override;
    void OnResourceModify(IResource* resource, LONG mask) override;
    // ITaskResourcesSink
    void OnTaskResourceAdded(ITaskResource* assignment) override;
    void OnTaskResourceDeleted(ITaskResource* assignment, bool fire) override;
    void OnTaskResourceChanged(ITaskResource* assignment) override;
    // ITaskDependenciesSink
    void OnDependencyAdded(rux::model::RuxTaskDependency* dependency) override;
    void OnDependencyDeleted(rux::model::RuxTaskDependency* dependency) override;
    void OnDependencyTaskChanged(ITask* task, ITask* other) override;
    void OnDependencyChanged(rux::model::RuxTaskDependency* dependency) override;

private:
    // The row list the task's row belongs in: its parent's children, or the roots.
    TaskTreeItemList& ChildrenListOf(ITask* task);
    TaskTreeItemList& ChildrenListOf(const rux::model::RuxTask& task);
    TaskTreeItemList& ChildrenListOf(TaskTreeItem* parentItem);
    void RepaintTree();
    void UpdateSummaryWork(ITask* task);
    HRESULT RescheduleResourceTasks(IResource* resource);

    RuxGanttChartControl& control_;
};

} // namespace rux::control
