#include "chart/control/chartcontrol/ChartControlTaskView.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/tasktree/TaskTreeWalk.h"

using rux::model::RuxEnumTasks;
using rux::sheets::RuxGrid;

namespace rux::control {

HRESULT ChartControlTaskView::EnumVisibleTasks(IEnumTasks** tasks)
{
    if (tasks == nullptr)
        return E_POINTER;
    // The chart reads the visible tasks to paint: marks left stale by edits are computed first.
    control_.UpdateCriticalPath();
    // Every paint asks; the list is made again only when the rows changed or a caller added to it.
    if (!visibleRows_ || visibleRowsRevision_ != rowsRevision_ || visibleRows_->Tasks().size() != visibleRowCount_) {
        CComPtr<RuxEnumTasks> list = MakeComObject<RuxEnumTasks>();
        if (!list)
            return E_OUTOFMEMORY;
        TaskTreeModel& model = control_.treeWindow_.Tree();
        const int rows = model.RowCount();
        list->Reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row)
            if (ITask* task = model.Row(row).Task())
                list->Append(task);
        visibleRows_ = list;
        visibleRowCount_ = list->Tasks().size();
        visibleRowsRevision_ = rowsRevision_;
    }
    *tasks = visibleRows_;
    (*tasks)->AddRef();
    return S_OK;
}

namespace {

void AppendSubtree(RuxEnumTasks& list, TaskTreeItemList& items)
{
    WalkTreeItems(items, [&](TaskTreeItem& item, int) {
        if (item.Task() != nullptr)
            list.Append(item.Task());
        return true;
    });
}

// A selected item is taken, with its subtree when asked; the walk goes on into unselected items only.
void AppendSelected(RuxEnumTasks& list, TaskTreeItemList& items, bool withSubtasks)
{
    WalkTreeItems(items, [&](TaskTreeItem& item, int) {
        if (!item.IsSelected())
            return true;
        if (item.Task() != nullptr)
            list.Append(item.Task());
        if (withSubtasks)
            AppendSubtree(list, item.Children());
        return false;
    });
}

} // namespace

HRESULT ChartControlTaskView::EnumSelectedTasks(VARIANT_BOOL skipChild, VARIANT_BOOL withSubtasks, IEnumTasks** tasks)
{
    if (tasks == nullptr)
        return E_POINTER;
    CComPtr<RuxEnumTasks> list = MakeComObject<RuxEnumTasks>();
    if (control_.currentView_ != 0) {
        if (RuxGrid* sheet = control_.sheets_.ActiveSheet();
            sheet != nullptr && control_.sheets_.Collection() != nullptr)
            control_.sheets_.Collection()->Fire_FillSelectedTasks(list);
    } else {
        TaskTreeModel& model = control_.treeWindow_.Tree();
        if (skipChild == VARIANT_TRUE || withSubtasks == VARIANT_TRUE) {
            AppendSelected(*list, model.Roots(), withSubtasks == VARIANT_TRUE);
        } else {
            for (int entry = 0; entry < model.SelectionCount(); ++entry)
                if (ITask* task = model.SelectedRow(entry).Task())
                    list->Append(task);
        }
    }
    *tasks = list.Detach();
    return S_OK;
}

HRESULT ChartControlTaskView::SelectedTask(ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    if (control_.currentView_ != 0) {
        RuxGrid* sheet = control_.sheets_.ActiveSheet();
        if (sheet == nullptr)
            return S_OK;
        LONG id = -1;
        sheet->Fire_FillSelectedTaskID(&id);
        return id == -1 ? S_FALSE : control_.tree_.GetTask(id, task);
    }
    TaskTreeItem* focus = control_.treeWindow_.Tree().FocusItem();
    if (focus == nullptr || focus->Task() == nullptr)
        return S_FALSE;
    *task = focus->Task();
    (*task)->AddRef();
    return S_OK;
}

} // namespace rux::control
