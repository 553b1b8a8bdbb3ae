// Model notifications, the task tree window's reports and the child controls'
// events: each updates the tree window and the panes, then tells the clients.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/model/dependencies/RuxTaskDependency.h"
#include "chart/model/resources/RuxResource.h"
#include "chart/model/tasks/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/LineBreaks.h"
#include "platform/com/ConnectionPointInterfaces.h"
#include "platform/oleaut/ComBstr.h"
#include "platform/win/PaintApi.h"

using rux::model::RuxEmployments;
using rux::model::RuxTask;
using rux::model::RuxTaskDependency;
using rux::model::RuxUndoManager;
using rux::sheets::RuxResourcesGrid;
using rux::common::FlattenLineBreaks;

namespace rux::control {

namespace {

// Returns a copy the caller owns, so a row built from it does not depend on the task's string. A
// null name becomes an empty text.
std::wstring ItemText(ITask* task)
{
    // The model's own tasks lend their name; others copy it out.
    CComBSTR copied;
    // Borrowed from the task or from copied, and read only while both are alive; text takes the
    // characters over before the function returns.
    const OLECHAR* name = nullptr;
    if (auto* ruxTask = dynamic_cast<RuxTask*>(task))
        name = ruxTask->Properties().name.m_str;
    else if (SUCCEEDED(task->get_Name(&copied)))
        name = copied.m_str;
    std::wstring text(name != nullptr ? name : L"");
    // Only a line feed is rewritten: a name without one is shown as it stands.
    if (text.find(L'\n') == std::wstring::npos)
        return text;
    // Reached only for a name with a line feed. A null result gives an empty text.
    CComBSTR flat = FlattenLineBreaks(text.c_str());
    return flat.m_str != nullptr ? std::wstring(flat.m_str) : std::wstring();
}

// The -1 it starts from is what clients receive for a link end without a task.
LONG IdOf(ITask* task)
{
    LONG id = -1;
    if (task != nullptr)
        task->get_ID(&id);
    return id;
}

} // namespace

// Finds the row through the pointer OnTaskAdded stored in the task, with no search of the tree.
// Null comes back for a null task, for one that is not the model's own, and for one whose row
// pointer is null, so callers have to test the result. The static_cast holds as long as
// SetTreeItem is given nothing but TaskTreeItem pointers.
TaskTreeItem* RuxGanttChartControl::ItemOf(ITask* task) const
{
    auto* ruxTask = dynamic_cast<RuxTask*>(task);
    return ruxTask != nullptr ? static_cast<TaskTreeItem*>(ruxTask->TreeItem()) : nullptr;
}

// Falls back to the roots both for a top-level task and for a parent without a row. The list
// depends on the parent the model reports at the time of the call.
TaskTreeItemList& RuxGanttChartControl::ChildrenListOf(ITask* task)
{
    CComPtr<ITask> parent;
    task->get_ParentTask(&parent);
    TaskTreeItem* parentItem = parent ? ItemOf(parent) : nullptr;
    return parentItem != nullptr ? parentItem->Children() : treeWindow_.Tree().Roots();
}

// The event carries no task, only the news that the selection may have changed.
HRESULT RuxGanttChartControl::FireTaskSelected()
{
    return Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskSelected(sink); });
}

// Goes to the clients alone. It does not pass through OnTaskChanged, so a caller that needs the
// row or the pane redrawn has to see to that itself.
HRESULT RuxGanttChartControl::FireTaskChanged(ITask* task, LONG mask)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::TaskChanged(sink, task, static_cast<RuxTaskProperty>(mask));
    });
}

// Adds the row at the task's index in its parent's list, ties the two together, and only then
// tells clients of the task and of the selection.
void RuxGanttChartControl::OnTaskAdded(ITask* task)
{
    LONG index = 0;
    task->get_Index(&index);
    RowsChanged();
    TaskTreeItem& item = ChildrenListOf(task).AddItem(ItemText(task), index);
    // The row learns its task here and the task its row just below; ItemOf depends on the second
    // link.
    item.SetTask(task);
    if (auto* ruxTask = dynamic_cast<RuxTask*>(task))
        ruxTask->SetTreeItem(&item);
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskAdded(sink, task); });
    FireTaskSelected();
    InvalidatePane();
}

// The row is gone from the tree by the time clients receive the event, and ItemOf gives null for
// the task in their handlers.
void RuxGanttChartControl::OnTaskDeleted(ITask* task)
{
    RowsChanged();
    if (TaskTreeItem* item = ItemOf(task)) {
        TaskTreeItemList* list = item->Parent() != nullptr ? &item->Parent()->Children() : &treeWindow_.Tree().Roots();
        // The cast cannot give null here, because ItemOf returned a row by way of the same cast.
        // Clearing the pointer first keeps the task from referring to a row about to be removed.
        dynamic_cast<RuxTask*>(task)->SetTreeItem(nullptr);
        list->RemoveItem(*item);
    }
    InvalidatePane();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDeleted(sink, task); });
}

void RuxGanttChartControl::ClearTree()
{
    RowsChanged();
    // Each task lets go of its row before the tree drops them all; in the other order the tasks
    // would hold pointers to rows already cleared.
    tree_.ForEachTaskById([](RuxTask* task) { task->SetTreeItem(nullptr); });
    treeWindow_.Tree().Clear();
    // The pane's layout would hold the old project's tasks until the next paint, beside the new project.
    if (paneObject_ != nullptr)
        paneObject_->ForgetTasks();
    InvalidatePane();
}

// Runs after the model has moved the task: the index and the parent read here are the new ones,
// and the row is carried to that place.
void RuxGanttChartControl::OnTaskMoved(ITask* task)
{
    RowsChanged();
    if (TaskTreeItem* item = ItemOf(task)) {
        LONG index = 0;
        task->get_Index(&index);
        treeWindow_.Tree().MoveItem(*item, ChildrenListOf(task), index);
    }
    InvalidatePane();
    const LONG id = IdOf(task);
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskMoved(sink, id); });
}

// Turns the flags in mask into the least work: the row, the tree window, the pane and the critical
// path are each touched only for flags that concern them. Flags combine, so a mask of tpName and
// tpStartDate sets the row's text, invalidates the pane and marks the critical path.
void RuxGanttChartControl::OnTaskChanged(ITask* task, LONG mask, bool fire)
{
    // Only these changes touch the task's row: dates and links leave it alone.
    const bool rowChanges = (mask & (tpName | tpFiltered | tpBitmappedTask | tpTabletData)) != 0;
    TaskTreeItem* item = rowChanges ? ItemOf(task) : nullptr;
    if ((mask & tpName) != 0 && item != nullptr) {
        VARIANT_BOOL bitmapped = VARIANT_FALSE;
        task->get_BitmappedTask(&bitmapped);
        // The row of a bitmapped task shows ink, which the name must not replace.
        if (bitmapped == VARIANT_FALSE)
            item->SetText(ItemText(task));
    }
    // Shown is the opposite of filtered. The parent's state is updated last because it depends on
    // how many of its subtasks are still unfiltered.
    if ((mask & tpFiltered) != 0) {
        RowsChanged();
        VARIANT_BOOL filtered = VARIANT_FALSE;
        task->get_Filtered(&filtered);
        if (item != nullptr)
            item->SetShown(filtered == VARIANT_FALSE);
        UpdateSummaryWork(task);
    }
    // Both the flag and the ink are needed, and they may arrive in separate changes. Whichever
    // comes second finds the other in place and puts the ink in the row.
    if ((mask & (tpBitmappedTask | tpTabletData)) != 0 && item != nullptr) {
        VARIANT_BOOL bitmapped = VARIANT_FALSE;
        CComBSTR ink;
        task->get_BitmappedTask(&bitmapped);
        task->get_TabletData(&ink);
        if (bitmapped != VARIANT_FALSE && ink.m_str != nullptr)
            item->ShowInk(std::wstring(ink.m_str), 0.5);
    }
    if ((mask & (tpPriority | tpAttachments)) != 0)
        treeWindow_.RepaintNow();
    if ((mask & (tpBitmappedTask | tpNotes | tpTabletData | tpAttributes | tpLink)) != 0) {
        treeWindow_.RepaintNow();
        InvalidatePane();
    }
    if ((mask & (tpStartDate | tpEndDate | tpDuration | tpPercentComplete | tpAppearance | tpFiltered |
                 tpResources | tpName)) != 0)
        InvalidatePane();
    // The row itself told the tree window and the chart when its collapsed state changed.
    if ((mask & tpCollapsed) != 0)
        InvalidatePane();
    // Marks the result as outdated instead of computing it for each change; FireEndingTransaction
    // brings it up to date once the operation is over.
    if ((mask & (tpStartDate | tpEndDate | tpDuration)) != 0)
        MarkCriticalPathStale();
    if (fire)
        FireTaskChanged(task, mask);
}

// Called after the filter state of task has changed, and acts on its direct parent. With three
// subtasks, hiding two changes nothing in the parent's standing, since one is still shown; hiding
// the third makes it unassigned work.
void RuxGanttChartControl::UpdateSummaryWork(ITask* task)
{
    // A parent with shown subtasks is a summary: it carries no assignments and
    // is no unassigned work; a parent whose subtasks are all filtered is work again.
    CComPtr<ITask> parent;
    if (FAILED(task->get_ParentTask(&parent)) || !parent)
        return;
    VARIANT_BOOL summary = VARIANT_FALSE;
    parent->get_HasNonFilteredSubtasks(&summary);
    RuxEmployments& unassigned = resources_.Unassigned().Employments();
    if (summary == VARIANT_FALSE) {
        unassigned.SetTaskEmployment(parent, &resources_.Unassigned());
    } else if (RuxUndoManager::Instance().IsInProgress()) {
        // During undo the parent only leaves the unassigned list; DeleteAll is kept for a change
        // made outside undo.
        unassigned.RemoveTaskEmployment(parent);
    } else {
        CComPtr<ITaskResources> assignments;
        if (SUCCEEDED(parent->get_Resources(&assignments)) && assignments)
            assignments->DeleteAll();
    }
}

void RuxGanttChartControl::Redraw()
{
    InvalidatePane();
    treeWindow_.RepaintNow();
}

// Marks the sheet before raising the event and adds the row after it, the latter only while
// currentView_ is 1.
void RuxGanttChartControl::OnResourceAdd(IResource* resource)
{
    RuxResourcesGrid* sheet = sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::ResourceAdd(sink, resource); });
    if (sheet != nullptr && currentView_ == 1)
        sheet->AddResource(resource);
}

// The event goes out before the sheet loses the row, so the resource is still listed there while
// clients handle it.
void RuxGanttChartControl::OnResourceDelete(IResource* resource)
{
    RuxResourcesGrid* sheet = sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::ResourceDelete(sink, resource); });
    if (sheet != nullptr && currentView_ == 1)
        sheet->DeleteResourceRow(resource);
    InvalidatePane();
}

// Clears the sheet if there is one and invalidates the pane in any case; clients get no event from
// here.
void RuxGanttChartControl::OnResourcesCleared()
{
    if (RuxResourcesGrid* sheet = sheets_.ResourcesSheet()) {
        sheet->MarkStale();
        sheet->ClearSheet();
        if (currentView_ == 1)
            sheets_.Collection()->SetSheet(1);
    }
    InvalidatePane();
}

void RuxGanttChartControl::OnResourceModify(IResource* resource, LONG mask)
{
    RuxResourcesGrid* sheet = sheets_.ResourcesSheet();
    if (sheet != nullptr)
        sheet->MarkStale();
    Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::ResourceModify(sink, resource, static_cast<RuxResourceProperty>(mask));
    });
    if (sheet != nullptr && currentView_ == 1)
        sheet->ChangeResource(resource, mask);
    InvalidatePane();
    // A calendar decides when a resource works, so the tasks assigned to it need new dates. The
    // test is for this one flag alone and is skipped while undo is in progress.
    if (mask == rpCalendar && !RuxUndoManager::Instance().IsInProgress())
        RescheduleResourceTasks(resource);
}

// Costs one pass over all tasks and, for each, over its assignments up to the first match. A
// failure stops the pass and is returned, without taking back the dates already recalculated.
HRESULT RuxGanttChartControl::RescheduleResourceTasks(IResource* resource)
{
    CComPtr<IEnumTasks> tasks;
    HRESULT hr = tree_.EnumTasks(&tasks);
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
            if (FAILED(hr = assignments->Item(index, &assignment)) ||
                FAILED(hr = assignment->get_Resource(&assigned)))
                return hr;
            // Identity of the interface pointer decides, so another pointer to an equal resource
            // would not match.
            if (assigned.p == resource) {
                if (FAILED(hr = task->RecalcStartEndDate()))
                    return hr;
                // Leaves the assignments, not the tasks: the next task is still examined.
                break;
            }
        }
    }
    return S_OK;
}

void RuxGanttChartControl::OnTaskResourceAdded(ITaskResource* assignment)
{
    InvalidatePane();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceAdded(sink, assignment); });
}

void RuxGanttChartControl::OnTaskResourceDeleted(ITaskResource* assignment, bool fire)
{
    InvalidatePane();
    if (fire)
        Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceDeleted(sink, assignment); });
}

void RuxGanttChartControl::OnTaskResourceChanged(ITaskResource* assignment)
{
    // The sheet is only marked here; no row of it is changed.
    if (RuxResourcesGrid* sheet = sheets_.ResourcesSheet())
        sheet->MarkStale();
    InvalidatePane();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskResourceChanged(sink, assignment); });
}

// The successor is the task reported as changed, because the link constrains its dates. The event
// for the link itself follows with both IDs and the type.
void RuxGanttChartControl::OnDependencyAdded(RuxTaskDependency* dependency)
{
    ITask* dependent = dependency->Successor();
    FireTaskChanged(dependent, tpDependencies);
    InvalidatePane();
    MarkCriticalPathStale();
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependent);
    const auto type = static_cast<RuxDependencyType>(dependency->Type());
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyAdded(sink, from, to, type); });
}

// Tells clients which two tasks were linked and does no drawing; OnDependencyTaskChanged
// invalidates the pane and marks the critical path.
void RuxGanttChartControl::OnDependencyDeleted(RuxTaskDependency* dependency)
{
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependency->Successor());
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyDeleted(sink, from, to); });
}

void RuxGanttChartControl::OnDependencyTaskChanged(ITask* task, ITask*)
{
    FireTaskChanged(task, tpDependencies);
    InvalidatePane();
    MarkCriticalPathStale();
}

void RuxGanttChartControl::OnDependencyChanged(RuxTaskDependency* dependency)
{
    ITask* dependent = dependency->Successor();
    FireTaskChanged(dependent, tpDependencies);
    InvalidatePane();
    MarkCriticalPathStale();
    const LONG from = IdOf(dependency->Predecessor());
    const LONG to = IdOf(dependent);
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDependencyChanged(sink, from, to); });
}

// Changes no task itself: like the other attachment methods below, it passes the request to the
// clients and returns what Raise reports.
HRESULT RuxGanttChartControl::AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::AddAttachment(sink, taskId, index, sourcePath, name);
    });
}

HRESULT RuxGanttChartControl::OpenAttachment(LONG taskId, LONG index)
{
    return Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::OpenAttachment(sink, taskId, index); });
}

HRESULT RuxGanttChartControl::RenameAttachment(LONG taskId, LONG index, BSTR newName)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::RenameAttachment(sink, taskId, index, newName);
    });
}

HRESULT RuxGanttChartControl::AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath)
{
    return Raise([&](IDispatch* sink) {
        return _IGanttChartControlEventsCall::AttachmentSaveAs(sink, taskId, index, targetPath);
    });
}

HRESULT RuxGanttChartControl::DeleteAttachment(LONG taskId, LONG index)
{
    return Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::DeleteAttachment(sink, taskId, index); });
}

HRESULT RuxGanttChartControl::FireBeginningTransaction(BSTR captionKey)
{
    return Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::BeginningTransaction(sink, captionKey); });
}

// Clients are told first and the critical path is computed after they return, so changes they make
// in their handlers are included. The result is that of the event, not of the computation.
HRESULT RuxGanttChartControl::FireEndingTransaction()
{
    const HRESULT hr = Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::EndingTransaction(sink); });
    // One computation for the whole operation, now that it is over.
    UpdateCriticalPath();
    return hr;
}

// The task tree window's reports.

void RuxGanttChartControl::ColumnActivated(TaskTreeItem* item, int column)
{
    // A double click outside the rows arrives with a null item and is reported as TaskDblClick
    // with a null task, whatever the column. Column 4 gives the same event with the row's task;
    // columns 0 to 3 are the icon cells, which each have an action of their own.
    ITask* task = item != nullptr ? item->Task() : nullptr;
    if (column == 4 || item == nullptr)
        Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDblClick(sink, task); });
    else if (column == 0 && task != nullptr)
        CyclePriority(task);
    else if (column == 1 && task != nullptr)
        OpenTaskLink(task);
    else if (column == 2 && task != nullptr && HasNotes(task))
        Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ToggleNotesWnd(sink); });
    else if (column == 3) {
        Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskAttachmentsDblClick(sink, task); });
        // Sent after the clients have dealt with the double click, when the attachments may be
        // different.
        if (task != nullptr)
            FireTaskChanged(task, tpAttachments);
    }
}

void RuxGanttChartControl::SelectionChanged()
{
    InvalidatePane();
    FireTaskSelected();
}

// The flag goes both ways: clients start from the state the tree window passed in and may set or
// clear it. Any value other than VARIANT_FALSE counts as handled on return.
void RuxGanttChartControl::KeyDown(UINT key, bool& handled)
{
    VARIANT_BOOL flag = handled ? VARIANT_TRUE : VARIANT_FALSE;
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeKeyDown(sink, LONG(key), &flag); });
    handled = flag != VARIANT_FALSE;
}

void RuxGanttChartControl::ContextMenu(int x, int y)
{
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeContextMenu(sink, x, y); });
}

void RuxGanttChartControl::HeaderContextMenu(int x, int y)
{
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::HeaderTreeContextMenu(sink, x, y); });
}

void RuxGanttChartControl::Scrolled()
{
    // The chart's rows follow the tree's.
    if (paneHost_ != nullptr)
        if (HWND pane = GetWindow(paneHost_, GW_CHILD)) {
            // The pane is the child window of its host. Invalidating alone would leave the drawing
            // to a later paint message; UpdateWindow paints at once, so the bars keep step with
            // the rows during scrolling.
            InvalidateRect(pane, nullptr, TRUE);
            UpdateWindow(pane);
        }
}

// Writes the edited text to the task and raises no event itself. A row without a task is ignored.
void RuxGanttChartControl::NameEdited(TaskTreeItem& item)
{
    if (item.Task() != nullptr)
        item.Task()->put_Name(CComBSTR(item.Name().c_str()));
}

// A row without a task still raises the event, with a null task.
void RuxGanttChartControl::EditTask(TaskTreeItem& item)
{
    ITask* task = item.Task();
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskEdit(sink, task); });
}

void RuxGanttChartControl::CollapseChanged(TaskTreeItem& item)
{
    // The task reads its collapsed state from its row; the chart drops or adds the rows below it.
    RowsChanged();
    InvalidatePane();
    if (ITask* task = item.Task())
        FireTaskChanged(task, tpCollapsed);
}

// The control does not touch the clipboard for copy, cut or paste; it asks the clients to do it.
void RuxGanttChartControl::Copy()
{
    Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardCopy(sink); });
}

void RuxGanttChartControl::Cut()
{
    Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardCut(sink); });
}

void RuxGanttChartControl::Paste()
{
    Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::ClipboardPaste(sink); });
}

namespace {

// Treats a null BSTR and one of length zero alike, as having no text.
bool HasText(const CComBSTR& text)
{
    return text.m_str != nullptr && text.Length() > 0;
}

// The image of a task's icon cell: the priority, or a mark for a hyperlink, notes or attachments; 0 is blank.
int CellImage(ITask* task, int column)
{
    switch (column) {
    case 0: {
        RuxPriority priority = prNone;
        task->get_Priority(&priority);
        // The priority is itself the image number: 3 draws image 3, while 0 and anything outside 0
        // to 9 leave the cell blank.
        return priority >= 0 && priority <= 9 ? int(priority) : 0;
    }
    case 1: {
        CComBSTR link;
        task->get_Link(&link);
        return HasText(link) ? 12 : 0;
    }
    case 2: {
        // Typed notes are checked first, and the ink attribute is fetched only when there are
        // none, which saves the lookup for tasks with text.
        CComBSTR notes, ink;
        task->get_Notes(&notes);
        CComPtr<IAttributes> attributes;
        if (!HasText(notes) && SUCCEEDED(task->get_Attributes(&attributes)) && attributes)
            attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &ink);
        // Ink counts as empty when it is missing or equal to this one fixed string. HasText is
        // tested first, so the view is not built from a null pointer.
        const bool emptyInk = !HasText(ink) || std::wstring_view(ink.m_str) == L"AAUcA4CABA==";
        return HasText(notes) || !emptyInk ? 13 : 0;
    }
    case 3: {
        CComPtr<IAttachments> attachments;
        // Starts at 0, so a task whose attachments cannot be had gets a blank cell.
        LONG count = 0;
        if (SUCCEEDED(task->get_Attachments(&attachments)) && attachments)
            attachments->get_Count(&count);
        return count != 0 ? 14 : 0;
    }
    default:
        return 0;
    }
}

} // namespace

// Draws nothing without an image list, for a row without a task, or for image 0.
void RuxGanttChartControl::DrawCell(TaskTreeItem& item, int column, const RECT& cell, HDC dc)
{
    if (treeImages_ == nullptr || item.Task() == nullptr)
        return;
    const int image = CellImage(item.Task(), column);
    // Subtracting 8 centres an image 16 pixels wide and high: in a cell from 100 to 120 the middle
    // is 110, and the image covers 102 to 118.
    if (image != 0)
        ImageList_Draw(treeImages_, image, dc, (cell.left + cell.right) / 2 - 8, (cell.top + cell.bottom) / 2 - 8,
                       ILD_NORMAL);
}

// Events of the splitter and the Gantt chart pane.

HRESULT RuxGanttChartControl::ConnectChildEvents(IUnknown* source, REFIID events, IDispatch* sink, DWORD& cookie)
{
    // A cookie other than kNotConnected means a live connection. Connecting over it would lose the
    // value needed to end it, so the call is refused.
    if (cookie != kNotConnected || source == nullptr)
        return E_FAIL;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    HRESULT hr = source->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container));
    if (SUCCEEDED(hr))
        hr = container->FindConnectionPoint(events, &point);
    if (SUCCEEDED(hr))
        hr = point->Advise(sink, &cookie);
    // Puts the cookie back to its unconnected value, so a later attempt is accepted and
    // DisconnectChildEvents has nothing to do.
    if (FAILED(hr))
        cookie = kNotConnected;
    return hr;
}

// Needs the same source and event interface as the connection was made with, because the cookie
// has a meaning only at that connection point.
void RuxGanttChartControl::DisconnectChildEvents(IUnknown* source, REFIID events, DWORD& cookie)
{
    if (cookie == kNotConnected || source == nullptr)
        return;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(source->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(container->FindConnectionPoint(events, &point)))
        point->Unadvise(cookie);
    // Reset even if the connection point could not be reached, so the pair of methods can be used
    // again.
    cookie = kNotConnected;
}

// Called with the distance the splitter is about to move, which it may correct in place. Without a
// delta, a splitter or a tree window the distance stays as it is.
HRESULT RuxGanttChartControl::BeforeMove(LONG* delta)
{
    if (delta == nullptr || splitterHost_ == nullptr || treeWindow_.Window() == nullptr)
        return S_OK;
    RECT splitter{}, tree{}, page{};
    GetWindowRect(splitterHost_, &splitter);
    GetWindowRect(treeWindow_.Window(), &tree);
    // GetWindowRect gives screen coordinates, while page below is in client coordinates, so both
    // rectangles are mapped to the page first. A RECT is passed as its two corner points, hence
    // the 2. With the page's client area starting at 200 on the screen, a splitter at 500 becomes
    // 300.
    MapWindowPoints(nullptr, chartPage_, reinterpret_cast<POINT*>(&splitter), 2);
    MapWindowPoints(nullptr, chartPage_, reinterpret_cast<POINT*>(&tree), 2);
    GetClientRect(chartPage_, &page);
    *delta = PaneLayout::CorrectSplitterDelta(*delta, splitter, tree, page);
    return S_OK;
}

HRESULT RuxGanttChartControl::AfterMove()
{
    RepositionPanes();
    return S_OK;
}

// Carries a click in the pane over to the tree. A null task, or one without a row, clears the
// selection instead of leaving the old one.
void RuxGanttChartControl::SelectPaneTask(ITask* task)
{
    TaskTreeModel& model = treeWindow_.Tree();
    if (TaskTreeItem* item = task != nullptr ? ItemOf(task) : nullptr)
        model.SelectItem(item);
    else
        model.ClearSelection();
}

HRESULT RuxGanttChartControl::TaskLButtonDown(ITask* task, LONG)
{
    // The selection is set before the event, so a client that asks for the selected task in its
    // handler gets the one just clicked.
    SelectPaneTask(task);
    FireTaskSelected();
    InvalidatePane();
    return S_OK;
}

HRESULT RuxGanttChartControl::TaskLButtonDblClk(ITask* task)
{
    // Reaches clients as the same event a double click on column 4 of the tree raises; a click on
    // no task passes null.
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskDblClick(sink, task); });
    return S_OK;
}

// Keys pressed in the pane reach clients through the tree's key event. Clients see the flag start
// as not handled, and their answer stays here because this overload takes its arguments by value.
HRESULT RuxGanttChartControl::KeyDown(LONG key, LONG)
{
    VARIANT_BOOL handled = VARIANT_FALSE;
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::TaskTreeKeyDown(sink, key, &handled); });
    return S_OK;
}

// Passes the pane's report on and returns S_OK whatever the clients answer, as Gesture does below.
HRESULT RuxGanttChartControl::TimeRangeChanged()
{
    Raise([](IDispatch* sink) { return _IGanttChartControlEventsCall::TimeRangeChanged(sink); });
    return S_OK;
}

HRESULT RuxGanttChartControl::Gesture(LONG id)
{
    Raise([&](IDispatch* sink) { return _IGanttChartControlEventsCall::Gesture(sink, id); });
    return S_OK;
}

} // namespace rux::control
