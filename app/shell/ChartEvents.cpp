// The chart control's events as the central object answers them: model
// changes go on to the current adapter and, while document events are on,
// to the add-ins; gestures start commands. Also the document-lifecycle
// notifications that switch the document events.

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/opening/DocumentVersion.h"
#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "platform/dialogs/Dialog.h"

#include "platform/win/messages/VirtualKeys.h"

#include <cwctype>

namespace rux::shell {

namespace {

// The flag, not the id, tells whether the lookup worked, since a null task or a failed call also
// leaves the id at 0.
LONG IdOf(ITask* task, bool& ok)
{
    LONG id = 0;
    ok = task != nullptr && SUCCEEDED(task->get_ID(&id));
    return id;
}

} // namespace

// A failure is reported to the user side through ReportAdapterError and not returned, so callers
// go on to tell the add-ins even when the adapter refused the change. Without an adapter nothing
// happens.
void RuxGanttDisplayApplication::CallAdapter(const std::function<HRESULT(IGanttAdapter*)>& call)
{
    if (currentAdapter_ && FAILED(call(currentAdapter_)))
        ReportAdapterError();
}

// Gated events are dropped with S_OK while documentEvents_ is off. Open, close, new document and
// transaction events pass false to get through, as the first three are what switches the flag.
HRESULT RuxGanttDisplayApplication::FireDocumentEvent(const std::function<HRESULT(IDispatch*)>& call, bool gated)
{
    if (gated && !documentEvents_)
        return S_OK;
    return documentEvents_point_.ForEachSink<IDispatch>(call);
}

// ---- notifications

HRESULT RuxGanttDisplayApplication::NotifyFileOpened(const std::wstring& name)
{
    // For an old document the obsolete data must go first. Any result but S_OK ends the
    // notification here, before the add-ins hear of the file and before document events are
    // switched on.
    if (checkOldVersion_ && chart_ && IsOldDocumentVersion(documentVersion_)) {
        const HRESULT hr = chart_->DeleteOldTaskscope();
        if (hr != S_OK)
            return hr;
    }
    CComBSTR text(name.c_str());
    FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::FileOpen(sink, text); }, false);
    // Switched on only after FileOpen was sent, so add-ins hear of the document before they hear
    // of changes in it. Changes raised between the last close and this point do not reach them.
    documentEvents_ = true;
    DiscardAutoSaveCopy();
    // The steps recorded so far belong to loading, so they are dropped; otherwise undo could take
    // the freshly opened document apart.
    if (chart_)
        chart_->ClearUndoRedo();
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SyncZoomCombo();
    return S_OK;
}

// Saving ends the undo history and removes the autosave copy, as closing does, but leaves document
// events on because the document stays open.
void RuxGanttDisplayApplication::NotifyFileSaving(const std::wstring& name)
{
    NotifyFileSave(name);
    DiscardAutoSaveCopy();
    if (chart_)
        chart_->ClearUndoRedo();
}

void RuxGanttDisplayApplication::NotifyFileSave(const std::wstring& name)
{
    CComBSTR text(name.c_str());
    FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::FileSave(sink, text); });
}

void RuxGanttDisplayApplication::NotifyFileClosed(const std::wstring& name)
{
    CComBSTR text(name.c_str());
    // Sent ungated and before the flag is cleared, so FileClose is the last document event for
    // this file; task and resource removals during the cleanup that follows are kept from the
    // add-ins.
    FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::FileClose(sink, text); }, false);
    documentEvents_ = false;
    DiscardAutoSaveCopy();
    if (chart_)
        chart_->ClearUndoRedo();
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SyncZoomCombo();
}

void RuxGanttDisplayApplication::DiscardAutoSaveCopy()
{
    // There may be no autosave service running, in which case there is no copy to delete through
    // it.
    if (AutoSaveService* autoSave = AutoSaveService::Current())
        autoSave->DeleteCopy();
}

void RuxGanttDisplayApplication::SetAutoSaveIndicator(bool on)
{
    // Repeated calls with the same state stop here and spare the frame a refresh of its whole
    // command state.
    if (autoSaveIndicator_ == on)
        return;
    autoSaveIndicator_ = on;
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->RefreshCommandUI();
}

void RuxGanttDisplayApplication::NotifyNewDocument()
{
    // As with opening, the event goes out ungated first, and only then are changes in the new
    // document passed on.
    FireDocumentEvent([](IDispatch* sink) { return _IDocumentEventsCall::CreateNewDocument(sink); }, false);
    documentEvents_ = true;
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SyncZoomCombo();
}

// ---- page tabs

HRESULT RuxGanttDisplayApplication::SelectView(LONG view)
{
    // The view calls here hand their work to the frame. Without a frame they do nothing and still
    // return S_OK, so the chart does not see an error.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SelectView(view);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::RefreshLists()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->RefreshLists();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::AddView(LONG position, BSTR caption)
{
    // A null BSTR is a valid way to pass an empty string, but the frame expects text, so it is
    // replaced.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->AddView(position, caption ? caption : L"");
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::DeleteView(LONG view)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->DeleteView(view);
    return S_OK;
}

// ---- gestures that start commands

HRESULT RuxGanttDisplayApplication::IndentTask()
{
    // This gesture and the three after it run the command handler directly and return its result,
    // whereas TaskAdd below goes through the frame's command route.
    return OnTaskIndent();
}
HRESULT RuxGanttDisplayApplication::OutdentTask()
{
    return OnTaskOutdent();
}
HRESULT RuxGanttDisplayApplication::ShiftUpTask()
{
    return OnTaskShiftUp();
}
HRESULT RuxGanttDisplayApplication::ShiftDownTask()
{
    return OnTaskShiftDown();
}

// No task under the double click means a new one is started; otherwise the properties of a task
// are opened. The handlers take no argument, so the task passed in only decides between them.
HRESULT RuxGanttDisplayApplication::TaskDblClick(ITask* task)
{
    return task ? OnTaskProperties() : OnTaskNew();
}

HRESULT RuxGanttDisplayApplication::TaskAdd()
{
    // Sent as a command, so it needs a frame; without one the gesture is ignored.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kTaskNew);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TaskTreeKeyDown(LONG key, VARIANT_BOOL* handled)
{
    CComPtr<ITask> selected;
    // Only keys that were acted on reach the end, where handled is set. An unknown key, or Delete
    // or F2 with no selection, returns early and leaves handled as the caller set it.
    switch (key) {
    case VK_RETURN: OnTaskNewSameLevel(); break;
    case VK_INSERT: OnTaskNew(); break;
    case VK_DELETE:
        // Compared with S_OK and not with SUCCEEDED, so any other success code counts as no
        // selection. The task fetched is only a test here, since OnTaskDelete finds what to delete
        // by itself.
        if (!chart_ || chart_->get_SelectedTask(&selected) != S_OK)
            return S_OK;
        OnTaskDelete();
        break;
    case VK_F2:
        if (!chart_ || chart_->get_SelectedTask(&selected) != S_OK)
            return S_OK;
        chart_->EditTaskName(selected);
        break;
    default: return S_OK;
    }
    // The output is optional; a caller that does not care may pass null.
    if (handled)
        *handled = VARIANT_TRUE;
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TaskTreeContextMenu(LONG x, LONG y)
{
    // Shares its menu number with ResourceListContextMenu; the second argument, 0 here and 1
    // there, tells the two apart.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->TrackResourceMenu(4, 0, x, y);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::HeaderTreeContextMenu(LONG x, LONG y)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->TrackResourceMenu(5093, 0, x, y);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::ProjectGridContextMenu(LONG x, LONG y)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->TrackResourceMenu(504, 0, x, y);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TemplateGridContextMenu(LONG x, LONG y)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->TrackResourceMenu(505, 0, x, y);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::ResourceListContextMenu(LONG x, LONG y)
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->TrackResourceMenu(4, 1, x, y);
    return S_OK;
}

// ---- resources

HRESULT RuxGanttDisplayApplication::ResourceAdd(IResource* resource)
{
    // Adapter and add-ins are given ids, not objects, so the id is read first. If that fails
    // neither is told, and the chart still gets S_OK. The other resource and task notifications
    // follow the same pattern, with the adapter served before the add-ins.
    LONG id = 0;
    if (!resource || FAILED(resource->get_ID(&id)))
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->ResourceNew(id); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::ResourceNew(sink, id); });
}

HRESULT RuxGanttDisplayApplication::ResourceDelete(IResource* resource)
{
    LONG id = 0;
    // The id has to be readable while the resource is being removed, because it is all that the
    // adapter and add-ins learn about it.
    if (!resource || FAILED(resource->get_ID(&id)))
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->ResourceDelete(id); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::ResourceDelete(sink, id); });
}

HRESULT RuxGanttDisplayApplication::ResourceModify(IResource* resource, RuxResourceProperty property)
{
    LONG id = 0;
    if (!resource || FAILED(resource->get_ID(&id)))
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->ResourceUpdate(id, property); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::ResourceUpdate(sink, id, property); });
}

// ---- tasks

HRESULT RuxGanttDisplayApplication::TaskChanged(ITask* task, RuxTaskProperty property)
{
    // A changed selected task refreshes the task panes once the model's
    // operation is over: the changes of one operation are shown together. A
    // document being read refreshes them once, when its tree is drawn again;
    // before, each pause of the read to paint read the whole selection anew.
    if (documentReads_ == 0)
        pane::TaskPanesController::Instance().TaskChanged(task, property);
    // The panes were served from the task itself; from here on an id is needed, and without one
    // the change stays inside the program.
    bool ok = false;
    const LONG id = IdOf(task, ok);
    if (!ok)
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskUpdate(id, property); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskUpdate(sink, id, property); });
}

HRESULT RuxGanttDisplayApplication::TaskAttachmentsDblClick(ITask* task)
{
    if (!task)
        return S_OK;
    taskui::RuxManageAttachmentsDlg manager(task);
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    // DoModal returns when the dialog is closed. Its result is not looked at: the adapter is told
    // of changed attachments in every case.
    manager.DoModal(frame ? dialogs::OwnerWidget(frame->Handle()) : nullptr);
    bool ok = false;
    const LONG id = IdOf(task, ok);
    if (!ok)
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskUpdate(id, tpAttachments); });
    // Redraws the task so that it shows its present attachments. Add-ins get no event directly
    // from this method.
    task->Invalidate();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::DocumentChanged()
{
    return put_IsModified(VARIANT_TRUE);
}

// A request to delete, answered by running the delete command. TaskDeleted below is the notice of
// a removal and goes to the adapter and the add-ins.
HRESULT RuxGanttDisplayApplication::TaskDelete()
{
    return OnTaskDelete();
}

HRESULT RuxGanttDisplayApplication::TaskDeleted(ITask* task)
{
    bool ok = false;
    const LONG id = IdOf(task, ok);
    if (!ok)
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskDelete(id); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskDelete(sink, id); });
}

HRESULT RuxGanttDisplayApplication::TaskAdded(ITask* task)
{
    bool ok = false;
    const LONG id = IdOf(task, ok);
    // A task whose id cannot be read is not announced, but may still go on to the name editing
    // below.
    if (ok) {
        CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskNew(id); });
        FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskNew(sink, id); });
    }
    // In pen mode a new task's name is written by hand, unless undo or redo brings the task back
    // or the task is one of a document being read.
    VARIANT_BOOL undoing = VARIANT_FALSE;
    // If the undo state cannot be read, the name is not edited, just as if an undo were running.
    if (documentReads_ == 0 && chart_ && SUCCEEDED(chart_->get_UndoRedoInProgress(&undoing)) &&
        undoing == VARIANT_FALSE)
        inkEditing_.EditTaskInPlace(task);
    return S_OK;
}

namespace {

// Goes from the assignment to its owning collection, on to the task for the first id, and then to
// the resource for the second. Each step runs only if the one before gave an object. On false one
// id may already be set, so callers must not use either.
bool TaskResourceIds(ITaskResource* taskResource, LONG& taskId, LONG& resourceId)
{
    if (!taskResource)
        return false;
    CComPtr<ITaskResources> owner;
    CComPtr<ITask> task;
    CComPtr<IResource> resource;
    return SUCCEEDED(taskResource->get_TaskResources(&owner)) && owner && SUCCEEDED(owner->get_Task(&task)) && task &&
           SUCCEEDED(task->get_ID(&taskId)) && SUCCEEDED(taskResource->get_Resource(&resource)) && resource &&
           SUCCEEDED(resource->get_ID(&resourceId));
}

} // namespace

// Uses the assignment without a null test, so it must be called after TaskResourceIds has accepted
// it, as the three handlers below do.
void RuxGanttDisplayApplication::RefreshTaskPaneResources(ITaskResource* taskResource)
{
    // Any of the tasks shown, not only the one the current view calls selected: the
    // list shows the assignments the selected tasks share.
    CComPtr<ITaskResources> owner;
    CComPtr<ITask> task;
    pane::TaskPanesController& panes = pane::TaskPanesController::Instance();
    // If any link to the task is missing, or the panes do not show that task, they are left as
    // they are, which saves a refresh for assignments nobody sees.
    if (SUCCEEDED(taskResource->get_TaskResources(&owner)) && owner && SUCCEEDED(owner->get_Task(&task)) &&
        panes.Shows(task))
        panes.UpdateTaskPanes(task, tpResources, false);
}

HRESULT RuxGanttDisplayApplication::TaskResourceDeleted(ITaskResource* taskResource)
{
    // Both ids are collected before anyone is called, so the adapter and the add-ins get the same
    // pair even if one of them changes the assignment meanwhile.
    LONG task = 0, resource = 0;
    if (!TaskResourceIds(taskResource, task, resource))
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskResourceDelete(task, resource); });
    const HRESULT hr = FireDocumentEvent(
        [&](IDispatch* sink) { return _IDocumentEventsCall::TaskResourceDelete(sink, task, resource); });
    // The panes come last, after adapter and add-ins have reacted. The result returned is still
    // that of the add-in event, which is why it was kept.
    RefreshTaskPaneResources(taskResource);
    return hr;
}

HRESULT RuxGanttDisplayApplication::TaskResourceAdded(ITaskResource* taskResource)
{
    LONG task = 0, resource = 0;
    if (!TaskResourceIds(taskResource, task, resource))
        return S_OK;
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskResourceNew(task, resource); });
    const HRESULT hr =
        FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskResourceNew(sink, task, resource); });
    // A new assignment changes the list shared by the selected tasks just as a deleted one does,
    // so the panes are refreshed here too.
    RefreshTaskPaneResources(taskResource);
    return hr;
}

HRESULT RuxGanttDisplayApplication::TaskResourceChanged(ITaskResource* taskResource)
{
    LONG task = 0, resource = 0;
    if (!TaskResourceIds(taskResource, task, resource))
        return S_OK;
    // Only the two ids are passed, not what changed in the assignment; an adapter that needs the
    // details has to read them itself.
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskResourceUpdate(task, resource); });
    const HRESULT hr = FireDocumentEvent(
        [&](IDispatch* sink) { return _IDocumentEventsCall::TaskResourceUpdate(sink, task, resource); });
    RefreshTaskPaneResources(taskResource);
    return hr;
}

HRESULT RuxGanttDisplayApplication::TimeRangeChanged()
{
    // Only the adapter is told; this is a change of the view, and no document event is raised for
    // it here.
    CallAdapter([](IGanttAdapter* adapter) { return adapter->DocumentViewUpdate(); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::UserListSelectedCell(BSTR font, LONG size, LONG fill, LONG text)
{
    // The font name may come as a null BSTR, which is turned into empty text for the frame.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ShowCellFormat(font ? font : L"", size, fill, text);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::ShowFormatingBar()
{
    return S_OK;
}
HRESULT RuxGanttDisplayApplication::HideFormatingBar()
{
    return S_OK;
}

// Call once for each read that was counted in documentReads_. Reads may nest: with two open, the
// first call goes from 2 to 1 and returns, and the second reaches 0 and refreshes the panes, but
// only if a selection happened in between.
void RuxGanttDisplayApplication::EndDocumentRead()
{
    if (--documentReads_ > 0 || !selectedInRead_)
        return;
    selectedInRead_ = false;
    // The argument is false because no note has to be saved now: TaskSelected already committed it
    // during the read, where that was due.
    pane::TaskPanesController::Instance().TaskSelected(false);
}

HRESULT RuxGanttDisplayApplication::TaskSelected()
{
    if (!chart_)
        return S_OK;
    CComPtr<ITask> task;
    // Stays -1 when nothing is selected, and add-ins receive that value as the sign of an empty
    // selection.
    LONG id = -1;
    // On any result but S_OK the pointer is cleared, so a task that came with such a result is not
    // taken for the selection.
    if (chart_->get_SelectedTask(&task) != S_OK)
        task.Release();
    VARIANT_BOOL undoing = VARIANT_FALSE;
    // The result is not tested: if the call fails without writing to it, the variable keeps
    // VARIANT_FALSE and the selection is treated as an ordinary one.
    chart_->get_UndoRedoInProgress(&undoing);
    // A note written for the task shown before is saved first, unless undo or
    // redo is replaying. A document being read selects as it goes: the panes
    // show its selection once, when the read is over; before, each pause of the
    // read to paint laid out every task read so far to count the selection.
    pane::TaskPanesController& panes = pane::TaskPanesController::Instance();
    if (documentReads_ == 0) {
        panes.TaskSelected(undoing == VARIANT_FALSE);
    } else {
        // The note cannot wait for the end of the read, since it belongs to the task shown before;
        // only the costly refresh is put off, by setting the flag that EndDocumentRead checks.
        if (undoing == VARIANT_FALSE)
            panes.CommitTaskNote();
        selectedInRead_ = true;
    }
    if (task)
        task->get_ID(&id);
    // Raised during a read as well, but then subject to the documentEvents_ gate, so add-ins hear
    // nothing while no document has been announced.
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskSelected(sink, id); });
}

// Clipboard and zoom gestures run at once and return their own result. Those that delete or create
// tasks are sent through the frame, are ignored without one, and return S_OK. Unknown ids are
// ignored too.
HRESULT RuxGanttDisplayApplication::Gesture(LONG id)
{
    IShellFrame* frame = host_ ? host_->Frame() : nullptr;
    switch (id) {
    case 61441:
        if (frame)
            frame->SendCommand(kTaskDelete);
        break;
    case 61456: return OnEditCut();
    case 61457: return OnEditCopy();
    case 61473: return OnEditPaste();
    case 61528: return views_.ZoomIn();
    case 61529: return views_.ZoomOut();
    case 61531:
        if (frame)
            frame->SendCommand(kTaskNewSameLevel);
        break;
    case 61547:
        if (frame)
            frame->SendCommand(kTaskNew);
        break;
    default: break;
    }
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TaskEdit(ITask* task)
{
    // An explicit request to edit, so the checks TaskAdded makes for undo and for a document being
    // read are not repeated here.
    inkEditing_.EditTaskInPlace(task);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TaskDependencyAdded(LONG source, LONG task, RuxDependencyType type)
{
    // The chart passes the ids of both ends itself, so no lookup can fail and the change is always
    // offered to adapter and add-ins. The source comes first in each of the dependency calls;
    // swapping the two would reverse the link.
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskDependencyLink(source, task, type); });
    return FireDocumentEvent(
        [&](IDispatch* sink) { return _IDocumentEventsCall::TaskDependencyLink(sink, source, task, type); });
}

HRESULT RuxGanttDisplayApplication::TaskDependencyDeleted(LONG source, LONG task)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskDependencyUnlink(source, task); });
    return FireDocumentEvent(
        [&](IDispatch* sink) { return _IDocumentEventsCall::TaskDependencyUnlink(sink, source, task); });
}

HRESULT RuxGanttDisplayApplication::TaskDependencyChanged(LONG source, LONG task)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskDependencyUpdate(source, task); });
    return FireDocumentEvent(
        [&](IDispatch* sink) { return _IDocumentEventsCall::TaskDependencyUpdate(sink, source, task); });
}

HRESULT RuxGanttDisplayApplication::ToggleNotesWnd()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->ShowTaskNotePane();
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::TaskMoved(LONG task)
{
    // Only the id of the moved task is passed on; where it went has to be read from the model.
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->TaskMove(task); });
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::TaskMove(sink, task); });
}

HRESULT RuxGanttDisplayApplication::ClipboardCopy()
{
    // The clipboard requests here go through the frame as commands and need one, while the
    // matching cases in Gesture call the edit handlers directly and work without a frame.
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kEditCopy);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::ClipboardCut()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kEditCut);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::ClipboardPaste()
{
    if (IShellFrame* frame = host_ ? host_->Frame() : nullptr)
        frame->SendCommand(kEditPaste);
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::AddAttachment(LONG task, LONG index, BSTR source, BSTR name)
{
    // The attachment requests from here on go to the current adapter alone, with no document
    // event. A failure is reported by CallAdapter, so the chart gets S_OK even then, and also when
    // there is no adapter.
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->AddAttachment(task, index, source, name); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::OpenAttachment(LONG task, LONG index)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->OpenAttachment(task, index); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::RenameAttachment(LONG task, LONG index, BSTR name)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->RenameAttachment(task, index, name); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::AttachmentSaveAs(LONG task, LONG index, BSTR path)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->AttachmentSaveAs(task, index, path); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::DeleteAttachment(LONG task, LONG index)
{
    CallAdapter([&](IGanttAdapter* adapter) { return adapter->DeleteAttachment(task, index); });
    return S_OK;
}

HRESULT RuxGanttDisplayApplication::BeginningTransaction(BSTR caption)
{
    // Sent regardless of documentEvents_, as is EndingTransaction. If the two were gated, a
    // document opened or closed inside a transaction could leave add-ins with a beginning that has
    // no end, or the reverse.
    return FireDocumentEvent([&](IDispatch* sink) { return _IDocumentEventsCall::BeginningTransaction(sink, caption); },
                             false);
}

HRESULT RuxGanttDisplayApplication::EndingTransaction()
{
    return FireDocumentEvent([](IDispatch* sink) { return _IDocumentEventsCall::EndingTransaction(sink); }, false);
}

} // namespace rux::shell
