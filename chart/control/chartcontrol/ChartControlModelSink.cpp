// Model notifications: each updates the task tree window, the chart pane and
// the resources sheet, then tells the clients.

#include "chart/control/chartcontrol/ChartControlModelSink.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/model/dependencies/RuxTaskDependency.h"
#include "chart/model/resources/resource/RuxResource.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/text/LineBreaks.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::common::FlattenLineBreaks;
using rux::model::RuxEmployments;
using rux::model::RuxTask;
using rux::model::RuxTaskDependency;
using rux::model::RuxUndoManager;
using rux::sheets::RuxResourcesGrid;

namespace rux::control {

namespace {

// The name a row shows for the task: the model's own tasks lend theirs to the
// row, which then keeps no copy (a large project has a row per task); others,
// and names with a line feed, which the row shows flattened, are copied out.
struct ItemName {
    // Holds the address of the task's own m_str, not of its characters, so whoever reads through
    // it finds the string the task holds at that moment. Null means the name is in text.
    const wchar_t* const* lent = nullptr;
    // Filled only when nothing is lent; a lent name leaves it empty.
    std::wstring text;
};

// ruxTask is the task when it is the model's own, else null.
ItemName ItemNameOf(ITask* task, RuxTask* ruxTask)
{
    // Declared at function scope because name points into it for a task that is not the model's
    // own, and it is read until the return.
    CComBSTR copied;
    const OLECHAR* name = nullptr;
    const wchar_t* const* lendable = nullptr;
    // The model's own task is read in place, with no get_Name call and no string allocated;
    // lendable keeps the address that may be lent.
    if (ruxTask != nullptr) {
        lendable = &ruxTask->Properties().name.m_str;
        name = *lendable;
    } else if (SUCCEEDED(task->get_Name(&copied))) {
        name = copied.m_str;
    }
    // A null name counts as an empty one. For the model's own task it is still lent: the view is
    // empty, no line feed is found, and lendable goes out although the pointer behind it is null.
    const std::wstring_view text(name != nullptr ? name : L"");
    // Only a line feed is rewritten: a name without one is shown as it stands.
    if (text.find(L'\n') == std::wstring_view::npos)
        return lendable != nullptr ? ItemName{lendable, {}} : ItemName{nullptr, std::wstring(text)};
    // The flattened text differs from what the task holds, so it cannot be lent and has to be
    // owned by the row. A null result gives an empty name.
    CComBSTR flat = FlattenLineBreaks(name);
    return {nullptr, flat.m_str != nullptr ? std::wstring(flat.m_str) : std::wstring()};
}

// Gives -1 for a null task, which is how the link events report an end that has no task.
LONG IdOf(ITask* task)
{
    LONG id = -1;
    if (task != nullptr)
        task->get_ID(&id);
    return id;
}

} // namespace

// The result of get_ParentTask needs no check: parent stays null for a top-level task and the
// roots are chosen. A parent that has no row leads to the roots as well.
TaskTreeItemList& ChartControlModelSink::ChildrenListOf(ITask* task)
{
    CComPtr<ITask> parent;
    task->get_ParentTask(&parent);
    return ChildrenListOf(parent ? control_.ItemOf(parent) : nullptr);
}

// The shorter way for the model's own task: it follows Parent() and the row pointer directly, with
// no COM reference taken and no dynamic_cast, which counts when a project adds thousands of rows.
TaskTreeItemList& ChartControlModelSink::ChildrenListOf(const RuxTask& task)
{
    const RuxTask* parent = task.Parent();
    return ChildrenListOf(parent != nullptr ? static_cast<TaskTreeItem*>(parent->TreeItem()) : nullptr);
}

TaskTreeItemList& ChartControlModelSink::ChildrenListOf(TaskTreeItem* parentItem)
{
    return parentItem != nullptr ? parentItem->Children() : control_.treeWindow_.Tree().Roots();
}

// Inserts a row at the task's index among its siblings and links row and task both ways before any
// client hears of it, so a handler that asks ItemOf for the new task already gets its row.
void ChartControlModelSink::OnTaskAdded(ITask* task)
{
    LONG index = 0;
    task->get_Index(&index);
    control_.taskView_.RowsChanged();
    // A reader adds its tasks with undo recording paused: the tree starts at its top once drawn.
    if (!RuxUndoManager::Instance().IsRecording())
        control_.treeWindow_.Tree().StartAtTopWhenDrawn();
    // A large project adds a row per task: the model's own task is found once.
    auto* ruxTask = dynamic_cast<RuxTask*>(task);
    // Read before the row exists because AddItem takes the text. The string is moved out of name
    // in that call, while name.lent stays usable for the test after it.
    ItemName name = ItemNameOf(task, ruxTask);
    TaskTreeItemList& list = ruxTask != nullptr ? ChildrenListOf(*ruxTask) : ChildrenListOf(task);
    // For a lent name the text passed here is empty; the row gets its name from LendName right
    // after.
    TaskTreeItem& item = list.AddItem(std::move(name.text), index);
    if (name.lent != nullptr)
        item.LendName(name.lent);
    // ItemOf relies on the link from task to row, which only the model's own tasks can store. For
    // any other task it returns null, and the later delete, move and change notifications leave
    // the row alone.
    item.SetTask(task);
    if (ruxTask != nullptr)
        ruxTask->SetTreeItem(&item);
    // The same event in two forms, one a call on the handler interface and one through IDispatch.
    // A change to its arguments has to be made in both.
    control_.events_.RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskAdded(task); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskAdded(sink, task); });
    control_.events_.FireTaskSelected();
    control_.InvalidatePane();
}

// Unlinks and removes the row first and raises the event last, so clients are told when the tree
// no longer shows the task.
void ChartControlModelSink::OnTaskDeleted(ITask* task)
{
    control_.taskView_.RowsChanged();
    if (TaskTreeItem* item = control_.ItemOf(task)) {
        // A top-level row has no parent row, so its list is the roots of the tree.
        TaskTreeItemList* list = item->Parent() != nullptr ? &item->Parent()->Children()
                                                           : &control_.treeWindow_.Tree().Roots();
        // ItemOf found a row only because this same cast succeeded, so the result is not null
        // here. The pointer is cleared before RemoveItem so that the task does not keep the
        // address of a removed row.
        dynamic_cast<RuxTask*>(task)->SetTreeItem(nullptr);
        list->RemoveItem(*item);
    }
    control_.InvalidatePane();
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDeleted(sink, task); });
}

// Empties the tree without raising an event. The tasks must still be reachable through tree_ at
// this point, since their row pointers are cleared by walking them.
void ChartControlModelSink::ClearTree()
{
    control_.taskView_.RowsChanged();
    // Has to come before Clear: otherwise ItemOf could hand out rows that are no longer in the
    // tree.
    control_.tree_.ForEachTaskById([](RuxTask* task) { task->SetTreeItem(nullptr); });
    control_.treeWindow_.Tree().Clear();
    // The pane's layout would hold the old project's tasks until the next paint, beside the new project.
    if (control_.paneObject_ != nullptr)
        control_.paneObject_->ForgetTasks();
    control_.InvalidatePane();
}

// Expects the model to have moved the task already, because both the target list and the index are
// read from the task itself. Clients get the task's ID here, not the task.
void ChartControlModelSink::OnTaskMoved(ITask* task)
{
    control_.taskView_.RowsChanged();
    if (TaskTreeItem* item = control_.ItemOf(task)) {
        LONG index = 0;
        task->get_Index(&index);
        control_.treeWindow_.Tree().MoveItem(*item, ChildrenListOf(task), index);
    }
    control_.InvalidatePane();
    const LONG id = IdOf(task);
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskMoved(sink, id); });
}

// The mask is a set of flags, so several of the blocks below may run for one call. With fire false
// the windows are brought up to date but clients hear nothing.
void ChartControlModelSink::OnTaskChanged(ITask* task, LONG mask, bool fire)
{
    // Only these changes touch the task's row: dates and links leave it alone.
    const bool rowChanges = (mask & (tpName | tpFiltered | tpBitmappedTask | tpTabletData)) != 0;
    // Stays null when the mask holds none of the row flags or the task has no row; each later use
    // tests it.
    TaskTreeItem* item = rowChanges ? control_.ItemOf(task) : nullptr;
    if ((mask & tpName) != 0 && item != nullptr) {
        VARIANT_BOOL bitmapped = VARIANT_FALSE;
        task->get_BitmappedTask(&bitmapped);
        // A bitmapped task shows ink in its row, so a new name must not overwrite it.
        if (bitmapped == VARIANT_FALSE) {
            ItemName name = ItemNameOf(task, dynamic_cast<RuxTask*>(task));
            if (name.lent != nullptr)
                item->LendText(name.lent);
            else
                item->SetText(std::move(name.text));
        }
    }
    // The cached rows are dropped even for a task without a row, and the parent's summary state is
    // worked out again after the row is shown or hidden.
    if ((mask & tpFiltered) != 0) {
        control_.taskView_.RowsChanged();
        VARIANT_BOOL filtered = VARIANT_FALSE;
        task->get_Filtered(&filtered);
        if (item != nullptr)
            item->SetShown(filtered == VARIANT_FALSE);
        UpdateSummaryWork(task);
    }
    // Either flag makes both values be read again, so the order in which they are set does not
    // matter: if the task is marked as bitmapped first, the ink is still null and nothing happens;
    // when the ink arrives, the second call shows it.
    if ((mask & (tpBitmappedTask | tpTabletData)) != 0 && item != nullptr) {
        VARIANT_BOOL bitmapped = VARIANT_FALSE;
        CComBSTR ink;
        task->get_BitmappedTask(&bitmapped);
        task->get_TabletData(&ink);
        if (bitmapped != VARIANT_FALSE && ink.m_str != nullptr)
            item->ShowInk(std::wstring(ink.m_str), 0.5);
    }
    // Priority and attachments are drawn as icons in the tree only, so they appear here but in
    // neither of the pane's masks below.
    if ((mask & (tpPriority | tpAttachments | tpBitmappedTask | tpNotes | tpTabletData | tpAttributes | tpLink)) != 0)
        RepaintTree();
    if ((mask & (tpBitmappedTask | tpNotes | tpTabletData | tpAttributes | tpLink)) != 0)
        control_.InvalidatePane();
    if ((mask & (tpStartDate | tpEndDate | tpDuration | tpPercentComplete | tpAppearance | tpFiltered | tpResources |
                 tpName)) != 0)
        control_.InvalidatePane();
    // The row itself told the tree window and the chart when its collapsed state changed.
    if ((mask & tpCollapsed) != 0)
        control_.InvalidatePane();
    // Of the properties in this mask only dates and duration count for the critical path; a new
    // name or percentage leaves it valid.
    if ((mask & (tpStartDate | tpEndDate | tpDuration)) != 0)
        control_.MarkCriticalPathStale();
    // Raised last, so a client that looks at the control from its handler meets the updated row.
    if (fire)
        control_.events_.FireTaskChanged(task, mask);
}

// With no more than one open undo unit the window is drawn at once; from the second unit on it is
// only marked, and many calls end in a single paint.
void ChartControlModelSink::RepaintTree()
{
    // The first change of a step shows at once; the further changes of one step
    // (a field set on thousands of selected tasks) are drawn once, at the next paint.
    if (RuxUndoManager::Instance().OpenUnitCount() > 1)
        control_.treeWindow_.Invalidate();
    else
        control_.treeWindow_.RepaintNow();
}

// Looks at the direct parent only and does nothing for a top-level task. Take a parent with two
// subtasks: filtering the first leaves one shown and the parent remains a summary; filtering the
// second leaves none, and the parent goes back among the unassigned work.
void ChartControlModelSink::UpdateSummaryWork(ITask* task)
{
    // A parent with shown subtasks is a summary: it carries no assignments and
    // is no unassigned work; a parent whose subtasks are all filtered is work again.
    CComPtr<ITask> parent;
    if (FAILED(task->get_ParentTask(&parent)) || !parent)
        return;
    VARIANT_BOOL summary = VARIANT_FALSE;
    parent->get_HasNonFilteredSubtasks(&summary);
    RuxEmployments& unassigned = control_.resources_.Unassigned().Employments();
    if (summary == VARIANT_FALSE) {
        unassigned.SetTaskEmployment(parent, &control_.resources_.Unassigned());
    } else if (RuxUndoManager::Instance().IsInProgress()) {
        // While the undo manager is at work only the entry in the unassigned list goes; the
        // parent's assignments are not deleted here.
        unassigned.RemoveTaskEmployment(parent);
    } else {
        CComPtr<ITaskResources> assignments;
        if (SUCCEEDED(parent->get_Resources(&assignments)) && assignments)
            assignments->DeleteAll();
    }
}

void ChartControlModelSink::Redraw()
{
    control_.InvalidatePane();
    control_.treeWindow_.RepaintNow();
}

// The sheet is marked stale before the event and gets its row after it. When currentView_ is not 1
// the mark is all that happens to the sheet.
void ChartControlModelSink::OnResourceAdd(IResource* resource)
{
    RuxResourcesGrid* sheet = control_.sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    control_.events_.Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::ResourceAdd(sink, resource); });
    if (sheet != nullptr && control_.currentView_ == 1)
        sheet->AddResource(resource);
}

// Clients are told while the sheet still has the resource's row; the row goes afterwards. Unlike
// an added resource, a deleted one also invalidates the chart pane.
void ChartControlModelSink::OnResourceDelete(IResource* resource)
{
    RuxResourcesGrid* sheet = control_.sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::ResourceDelete(sink, resource); });
    if (sheet != nullptr && control_.currentView_ == 1)
        sheet->DeleteResourceRow(resource);
    control_.InvalidatePane();
}

// Raises no event. The sheet is emptied in whatever view is current, but selected again only when
// currentView_ is 1.
void ChartControlModelSink::OnResourcesCleared()
{
    if (RuxResourcesGrid* sheet = control_.sheets_.ResourcesSheet()) {
        sheet->MarkStale();
        sheet->ClearSheet();
        if (control_.currentView_ == 1)
            control_.sheets_.Collection()->SetSheet(1);
    }
    control_.InvalidatePane();
}

void ChartControlModelSink::OnResourceModify(IResource* resource, LONG mask)
{
    RuxResourcesGrid* sheet = control_.sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    control_.events_.Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::ResourceModify(sink, resource, static_cast<RuxResourceProperty>(mask));
    });
    if (sheet != nullptr && control_.currentView_ == 1)
        sheet->ChangeResource(resource, mask);
    control_.InvalidatePane();
    // Only a mask of exactly rpCalendar reschedules, since a new calendar can move the dates of
    // the tasks the resource works on. During undo the recalculation is left out.
    if (mask == rpCalendar && !RuxUndoManager::Instance().IsInProgress())
        RescheduleResourceTasks(resource);
}

// Walks every task and its assignments and recalculates those that use the resource. The first
// failing call ends the walk with its code; tasks handled before it keep their new dates.
HRESULT ChartControlModelSink::RescheduleResourceTasks(IResource* resource)
{
    CComPtr<IEnumTasks> tasks;
    HRESULT hr = control_.tree_.EnumTasks(&tasks);
    if (FAILED(hr))
        return hr;
    LONG taskCount = 0;
    if (FAILED(hr = tasks->get_Count(&taskCount)))
        return hr;
    for (LONG taskIndex = 0; taskIndex < taskCount; ++taskIndex) {
        CComPtr<ITask> task;
        if (FAILED(hr = tasks->Item(taskIndex, &task)))
            return hr;
        CComPtr<ITaskResources> assignments;
        LONG count = 0;
        if (FAILED(hr = task->get_Resources(&assignments)) || FAILED(hr = assignments->get_Count(&count)))
            return hr;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITaskResource> assignment;
            CComPtr<IResource> assigned;
            if (FAILED(hr = assignments->Item(index, &assignment)) || FAILED(hr = assignment->get_Resource(&assigned)))
                return hr;
            // Compares interface pointers, not IDs or names, so the caller must pass the same
            // pointer that the assignments return.
            if (assigned.p == resource) {
                if (FAILED(hr = task->RecalcStartEndDate()))
                    return hr;
                // One match is enough: a task is recalculated at most once, even if the resource
                // is assigned to it twice.
                break;
            }
        }
    }
    return S_OK;
}

void ChartControlModelSink::OnTaskResourceAdded(ITaskResource* assignment)
{
    control_.InvalidatePane();
    control_.events_.RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskResourceAdded(assignment); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceAdded(sink, assignment); });
}

// The pane is invalidated either way; fire decides only whether clients hear of it.
void ChartControlModelSink::OnTaskResourceDeleted(ITaskResource* assignment, bool fire)
{
    control_.InvalidatePane();
    if (fire)
        control_.events_.RaiseFrequent(
            [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskResourceDeleted(assignment); },
            [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceDeleted(sink, assignment); });
}

void ChartControlModelSink::OnTaskResourceChanged(ITaskResource* assignment)
{
    if (RuxResourcesGrid* sheet = control_.sheets_.ResourcesSheet())
        sheet->MarkStale();
    control_.InvalidatePane();
    control_.events_.RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskResourceChanged(assignment); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceChanged(sink, assignment); });
}

// Clients get two events: first the successor's changed dependencies, then the link itself, given
// by the IDs of its ends and its type. A link from task 3 to task 7 is reported with from 3 and to
// 7.
void ChartControlModelSink::OnDependencyAdded(RuxTaskDependency* dependency)
{
    ITask* dependent = dependency->Successor();
    control_.events_.FireTaskChanged(dependent, tpDependencies);
    control_.InvalidatePane();
    control_.MarkCriticalPathStale();
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependent);
    const auto type = static_cast<RuxDependencyType>(dependency->Type());
    control_.events_.RaiseFrequent(
        [&](_IGanttChartControlEventsHandler& handler) { return handler.TaskDependencyAdded(from, to, type); },
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyAdded(sink, from, to, type); });
}

// Only announces the link. The pane and the critical path are dealt with in
// OnDependencyTaskChanged.
void ChartControlModelSink::OnDependencyDeleted(RuxTaskDependency* dependency)
{
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependency->Successor());
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyDeleted(sink, from, to); });
}

// Reports the change for both ends of the link; a null other, or one equal to task, adds no second
// event.
void ChartControlModelSink::OnDependencyTaskChanged(ITask* task, ITask* other)
{
    control_.events_.FireTaskChanged(task, tpDependencies);
    // The other task of the removed link lost a predecessor: whoever shows its links learns of it too.
    if (other != nullptr && other != task)
        control_.events_.FireTaskChanged(other, tpDependencies);
    control_.InvalidatePane();
    control_.MarkCriticalPathStale();
}

void ChartControlModelSink::OnDependencyChanged(RuxTaskDependency* dependency)
{
    ITask* dependent = dependency->Successor();
    control_.events_.FireTaskChanged(dependent, tpDependencies);
    control_.InvalidatePane();
    control_.MarkCriticalPathStale();
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependent);
    control_.events_.Raise(
        [&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyChanged(sink, from, to); });
}

} // namespace rux::control
