#pragma once
// A small chart control for the pane's tests and benchmark: it owns a real
// task tree, shows every task as a row of fixed height in tree order (rows of
// collapsed tasks' subtasks are left out) and answers the members the pane
// calls.

#include "chart/control/ganttpane/tests/ChartControlStubs.h"
#include "chart/model/core/ITaskTreeView.h"
#include "chart/model/core/tests/TaskTreeHost.h"
#include "platform/com/objects/ComObject.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rux::control {

class ChartControlDouble : public ComObject<ChartControlStubs>, private rux::model::ITaskTreeView {
public:
    static constexpr LONG kRowHeight = 18;

    ChartControlDouble();
    ~ChartControlDouble() override;

    ITaskTree* Tree() { return host_->Tree(); }
    // Adds a task under parent (0: a root) and returns it.
    CComPtr<ITask> AddTask(LONG parentId, const wchar_t* name, DATE start, DATE end);
    // Hides the rows below a task, as a collapsed tree item does.
    void Collapse(ITask* task) { collapsed_.insert(task); }
    // Rows are recomputed from the tree; call after structural changes.
    void RefreshRows();
    void SetScrollRow(LONG firstRow) { firstRow_ = firstRow; }
    LONG RowCount() const { return static_cast<LONG>(rows_.size()); }

    bool costView = false;

    HRESULT get_TaskTree(ITaskTree** tree) override;
    HRESULT GetTaskTreeItemBounds(ITask* task, LONG* top, LONG* bottom) override;
    HRESULT get_ViewAsResourceCost(VARIANT_BOOL* costView) override;
    // The project's dates as the chart control reports them for printing.
    HRESULT get_ProjectStartEndDate(DATE* start, DATE* end) override
    {
        *start = projectStart;
        *end = projectEnd;
        return S_OK;
    }
    DATE projectStart = 0;
    DATE projectEnd = 0;

private:
    HRESULT EnumVisibleTasks(IEnumTasks** tasks) override;
    HRESULT EnumSelectedTasks(VARIANT_BOOL, VARIANT_BOOL, IEnumTasks**) override { return E_NOTIMPL; }
    HRESULT SelectedTask(ITask**) override { return E_NOTIMPL; }
    void AppendRows(ITasks* tasks);

    CComPtr<rux::model::TaskTreeHost> host_;
    std::vector<CComPtr<ITask>> rows_;
    std::unordered_map<ITask*, LONG> rowOf_;
    std::unordered_set<ITask*> collapsed_;
    LONG firstRow_ = 0;
};

} // namespace rux::control
