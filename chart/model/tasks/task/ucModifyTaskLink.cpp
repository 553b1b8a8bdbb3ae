/*
 * Replaces the three texts of a task's hyperlink in one step, so that one undo restores them
 * together. Do keeps the current texts in old_ and passes new_ to Store; Undo passes old_ to the
 * same Store, which announces tpLink once for all three.
 */
#include "chart/model/tasks/task/ucModifyTaskLink.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucModifyTaskLink::ucModifyTaskLink(LONG taskId, BSTR linkName, BSTR link, BSTR linkArguments)
    : RuxUndoUnit(L"ucModifyTaskLink"),
      taskId_(taskId), new_{CopyOfBstr(linkName), CopyOfBstr(link), CopyOfBstr(linkArguments)}
{
}

HRESULT ucModifyTaskLink::Do()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    LinkTexts old;
    // All three reads are made before the loop looks at the first result. If one failed, old_ and
    // the task stay as they were.
    for (HRESULT hr :
         {task->get_LinkName(&old.name), task->get_Link(&old.target), task->get_LinkArguments(&old.arguments)})
        if (FAILED(hr))
            return hr;
    old_ = std::move(old);
    return Store(new_);
}

HRESULT ucModifyTaskLink::Undo()
{
    return Store(old_);
}

HRESULT ucModifyTaskLink::Store(const LinkTexts& texts)
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    RuxTaskRareTexts* stored = task->Properties().EditTexts();
    if (stored == nullptr)
        return E_OUTOFMEMORY;
    stored->linkName = CopyOfBstr(texts.name);
    stored->link = CopyOfBstr(texts.target);
    stored->linkArguments = CopyOfBstr(texts.arguments);
    task->NotifyChanged(tpLink, true);
    return S_OK;
}

} // namespace rux::model
