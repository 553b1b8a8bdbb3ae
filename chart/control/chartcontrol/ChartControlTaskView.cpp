#include "chart/control/chartcontrol/ChartControlTaskView.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/tasktree/TaskTreeModel.h"
#include "chart/control/tasktree/TaskTreeWalk.h"

#include <algorithm>
#include <vector>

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

bool HasSelectedAncestor(const TaskTreeItem& item)
{
    for (const TaskTreeItem* above = item.Parent(); above != nullptr; above = above->Parent())
        if (above->IsSelected())
            return true;
    return false;
}

void AppendSubtree(RuxEnumTasks& list, TaskTreeItemList& items)
{
    WalkTreeItems(items, [&](TaskTreeItem& item, int) {
        if (item.Task() != nullptr)
            list.Append(item.Task());
        return true;
    });
}

// The selected rows in tree order, each without the selected rows below it, and with its subtree when asked.
// Only the selection is read, never the rest of the tree: the command states ask for it several times a second.
void AppendSelected(RuxEnumTasks& list, TaskTreeModel& model, bool withSubtasks)
{
    std::vector<TaskTreeItem*> selected;
    selected.reserve(std::size_t(model.SelectionCount()));
    for (int entry = 0; entry < model.SelectionCount(); ++entry)
        selected.push_back(&model.SelectedRow(entry));
    // The selection lists rows in the order they were picked; rows are numbered in tree order.
    std::sort(selected.begin(), selected.end(),
              [](const TaskTreeItem* a, const TaskTreeItem* b) { return a->RowHint() < b->RowHint(); });
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (TaskTreeItem* item : selected) {
        if (HasSelectedAncestor(*item))
            continue;
        if (item->Task() != nullptr)
            list.Append(item->Task());
        if (withSubtasks)
            AppendSubtree(list, item->Children());
    }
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
            AppendSelected(*list, model, withSubtasks == VARIANT_TRUE);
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
