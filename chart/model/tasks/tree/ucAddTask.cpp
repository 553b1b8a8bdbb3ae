/*
 * Creates one task in a list and takes it out again. Do finds the list of the parent, then
 * branches on firstRun_: the first run stores the ID, dates and duration the new task has, and
 * later runs write them back. Both branches then tell the tree sink and notify. Undo detaches the
 * task by its stored ID.
 */
#include "chart/model/tasks/tree/ucAddTask.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucAddTask::ucAddTask(LONG taskId, LONG parentId, LONG index, BSTR name, ITask** result)
    : RuxUndoUnit(L"ucAddTask"), taskId_(taskId), parentId_(parentId), index_(index), name_(CopyOfBstr(name)),
      result_(result)
{
}

HRESULT ucAddTask::Do()
{
    RuxTasks* list = FindTaskListForUnit(parentId_);
    if (list == nullptr)
        return E_FAIL;
    CComPtr<ITask> created;
    HRESULT hr = firstRun_ ? CreateFirst(*list) : Recreate(*list, created);
    if (FAILED(hr))
        return hr;
    RuxTask* task = list->Tree()->FindTask(taskId_);
    if (ITaskTreeSink* sink = list->Tree()->TreeSink())
        sink->OnTaskAdded(task);
    task->NotifyChanged(tpAttachments, true);
    return S_OK;
}

HRESULT ucAddTask::CreateFirst(RuxTasks& list)
{
    firstRun_ = false;
    // The caller's pointer is used once and dropped, so no redo writes through an address that may
    // be gone by then.
    ITask** result = std::exchange(result_, nullptr);
    if (HRESULT hr = list.CreateTaskInCollection(taskId_, index_, name_, result); FAILED(hr))
        return hr;
    // Asked for with -1 and created as 7, the task leaves 7 in taskId_, by which Undo and redo
    // find it.
    if (HRESULT hr = (*result)->get_ID(&taskId_); FAILED(hr))
        return hr;
    const RuxTask* task = list.Tree()->FindTask(taskId_);
    const RuxTaskProperties& created = task->Properties();
    start_ = created.startDate;
    end_ = created.endDate;
    duration_ = created.duration;
    durationUnit_ = created.durationUnit;
    // Asked of the task's list only when it has one: a list made here would stay on every task a document creates.
    kept_.KeepAttachmentForUndo(task->AttachmentsIfAny());
    return S_OK;
}

HRESULT ucAddTask::Recreate(RuxTasks& list, CComPtr<ITask>& created)
{
    if (HRESULT hr = list.CreateTaskInCollection(taskId_, index_, name_, &created); FAILED(hr))
        return hr;
    RuxTask* task = list.Tree()->FindTask(taskId_);
    task->ApplyStartDate(start_);
    // Set after the start, so the recorded end and duration replace whatever ApplyStartDate left
    // there.
    task->Properties().endDate = end_;
    task->Properties().duration = duration_;
    task->ApplyDurationUnit(durationUnit_);
    kept_.RestoreAttachmentsFromUndo(created);
    return S_OK;
}

HRESULT ucAddTask::Undo()
{
    RuxTaskTree* tree = ModelContext::CurrentTaskTree();
    RuxTask* task = tree != nullptr ? tree->FindTask(taskId_) : nullptr;
    if (task == nullptr)
        return E_INVALIDARG;
    // Kept anew on each undo and before the detach, so attachments changed since the last Do are
    // included.
    kept_.KeepAttachmentForUndo(task->AttachmentsIfAny());
    return tree->DetachTask(taskId_);
}

} // namespace rux::model
