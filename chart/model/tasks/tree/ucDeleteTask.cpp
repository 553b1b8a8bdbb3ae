#include "chart/model/tasks/tree/ucDeleteTask.h"

#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucDeleteTask::ucDeleteTask(LONG taskId) : RuxUndoUnit(L"ucDeleteTask"), taskId_(taskId) {}

HRESULT ucDeleteTask::Do()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    kept_.KeepAttachmentForUndo(task->AttachmentsIfAny());
    if (HRESULT hr = Record(*task); FAILED(hr))
        return hr;
    return task->Tree()->DetachTask(taskId_);
}

HRESULT ucDeleteTask::Record(RuxTask& task)
{
    LONG index = -1;
    if (HRESULT hr = task.get_Index(&index); FAILED(hr))
        return hr;
    record_ = task.Properties();
    color_ = task.Appearance().Color();
    attributes_.clear();
    LONG count = 0;
    RuxAttributes* attributes = task.AttributeMapIfAny();
    if (attributes != nullptr)
        attributes->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComBSTR name, value;
        if (SUCCEEDED(attributes->Item(i, &name, &value)))
            attributes_.emplace_back(std::move(name), std::move(value));
    }
    index_ = index;
    parentId_ = task.Parent() != nullptr ? task.Parent()->Id() : 0;
    return S_OK;
}

HRESULT ucDeleteTask::Undo()
{
    RuxTasks* list = FindTaskListForUnit(parentId_);
    if (list == nullptr)
        return E_FAIL;
    CComPtr<ITask> created;
    if (HRESULT hr = list->CreateTaskInCollection(taskId_, index_, record_.name, &created); FAILED(hr))
        return hr;
    RuxTask* task = list->Tree()->FindTask(taskId_);
    if (ITaskTreeSink* sink = list->Tree()->TreeSink())
        sink->OnTaskAdded(task);
    kept_.RestoreAttachmentsFromUndo(task);
    Restore(*task);
    task->NotifyChanged(tpAll, true);
    return S_OK;
}

// The recorded start was valid under the task calendar of its time: the
// assignments that decide that calendar come back only after this step, so
// the start is not moved onto a working day of the calendar the task has now.
void ucDeleteTask::Restore(RuxTask& task) const
{
    task.Properties() = record_;
    task.Appearance().StoreColor(color_);
    for (const auto& [name, value] : attributes_)
        task.AttributeMap().SetValue(name, value);
}

} // namespace rux::model
