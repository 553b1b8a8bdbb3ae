#pragma once
// The chart control's view of the task tree, which the model passes on: the
// tasks of the rows the tree window shows, in display order, and the tasks the
// tree window or the active sheet selects. The visible rows are kept until the
// rows change, since every paint of the chart asks for them.

#include "chart/model/core/ITaskTreeView.h"
#include "chart/model/tasks/tree/RuxEnumTasks.h"

#include <cstddef>

namespace rux::control {

class RuxGanttChartControl;

class ChartControlTaskView final : public rux::model::ITaskTreeView {
public:
    explicit ChartControlTaskView(RuxGanttChartControl& control) : control_(control) {}

    // ITaskTreeView
    HRESULT EnumVisibleTasks(IEnumTasks** tasks) override;
    HRESULT EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks) override;
    HRESULT SelectedTask(ITask** task) override;

    // The rows of the tree window changed (added, removed, moved, shown, hidden, collapsed).
    void RowsChanged()
    {
        ++rowsRevision_;
        visibleRows_.Release();
    }

private:
    RuxGanttChartControl& control_;
    // The visible rows as last handed out, kept until the rows change.
    CComPtr<rux::model::RuxEnumTasks> visibleRows_;
    std::size_t visibleRowCount_ = 0;
    unsigned long long rowsRevision_ = 0;
    unsigned long long visibleRowsRevision_ = ~0ull;
};

} // namespace rux::control
