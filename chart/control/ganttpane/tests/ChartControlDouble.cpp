/*
 * Stands in for the chart control over a real task tree. RefreshRows walks the tree depth first
 * into rows_ and rowOf_, which then serve the row bounds and the list of visible tasks. Tasks
 * added or collapsed later change those answers only after the next RefreshRows. The tree holds
 * this object as its view from construction to destruction.
 */
#include "chart/control/ganttpane/tests/ChartControlDouble.h"

#include "chart/control/module/ChartClasses.h"
#include "chart/model/tasks/tree/RuxEnumTasks.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::model::RuxEnumTasks;
using rux::model::TaskTreeHost;

namespace rux::control {

ChartControlDouble::ChartControlDouble() : host_(TaskTreeHost::Create())
{
    // The pane creates its timeline by ProgID: this copy of the library serves it.
    RegisterChartClassesInProcess();
    host_->tree.SetView(this);
}

ChartControlDouble::~ChartControlDouble()
{
    // get_TaskTree hands out references, so the tree can outlive this object and must not keep its
    // address.
    host_->tree.SetView(nullptr);
}

CComPtr<ITask> ChartControlDouble::AddTask(LONG parentId, const wchar_t* name, DATE start, DATE end)
{
    CComPtr<ITask> task;
    Tree()->AddTask(parentId, -1, CComBSTR(name), &task);
    if (task) {
        task->put_StartDate(start);
        task->put_EndDate(end);
    }
    return task;
}

void ChartControlDouble::AppendRows(ITasks* tasks)
{
    LONG count = 0;
    if (!tasks || FAILED(tasks->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (FAILED(tasks->Item(i, &task)) || !task)
            continue;
        // The index is taken before the push, so it equals the task's place in rows_.
        rowOf_[task] = static_cast<LONG>(rows_.size());
        rows_.push_back(task);
        if (collapsed_.contains(task))
            continue;
        CComPtr<ITasks> subtasks;
        task->get_Subtasks(&subtasks);
        AppendRows(subtasks);
    }
}

void ChartControlDouble::RefreshRows()
{
    rows_.clear();
    rowOf_.clear();
    CComPtr<ITasks> roots;
    Tree()->get_RootTasks(&roots);
    AppendRows(roots);
}

HRESULT ChartControlDouble::get_TaskTree(ITaskTree** tree)
{
    if (!tree)
        return E_POINTER;
    *tree = Tree();
    (*tree)->AddRef();
    return S_OK;
}

// Bounds count from the first scrolled row: with firstRow_ 1, row 0 gives -18 to 0 and row 14
// gives 234 to 252.
HRESULT ChartControlDouble::GetTaskTreeItemBounds(ITask* task, LONG* top, LONG* bottom)
{
    const auto found = rowOf_.find(task);
    if (found == rowOf_.end() || !top || !bottom)
        return E_INVALIDARG;
    *top = (found->second - firstRow_) * kRowHeight;
    *bottom = *top + kRowHeight;
    return S_OK;
}

HRESULT ChartControlDouble::get_ViewAsResourceCost(VARIANT_BOOL* view)
{
    if (!view)
        return E_POINTER;
    *view = costView ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ChartControlDouble::EnumVisibleTasks(IEnumTasks** tasks)
{
    if (!tasks)
        return E_POINTER;
    CComPtr<RuxEnumTasks> list = MakeComObject<RuxEnumTasks>();
    list->Reserve(rows_.size());
    for (const CComPtr<ITask>& task : rows_)
        list->Append(task);
    *tasks = list.Detach();
    return S_OK;
}

} // namespace rux::control
