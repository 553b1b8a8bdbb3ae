/*
 * Sets one named attribute of a task and puts its former text back. Do reads the old text before
 * Store overwrites it. Do and Undo both end in Store, which looks the task up again and announces
 * tpAttributes.
 */
#include "chart/model/tasks/task/ucModifyTaskAttr.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucModifyTaskAttr::ucModifyTaskAttr(LONG taskId, BSTR name, BSTR value)
    : RuxUndoUnit(L"ucModifyTaskAttr"), taskId_(taskId), name_(CopyOfBstr(name)), newValue_(CopyOfBstr(value))
{
}

HRESULT ucModifyTaskAttr::Do()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    CComBSTR old;
    // A failed read ends Do before the attribute or oldValue_ changes.
    if (HRESULT hr = task->AttributeMap().GetAttribute(name_, &old); FAILED(hr))
        return hr;
    oldValue_ = std::move(old);
    return Store(newValue_);
}

HRESULT ucModifyTaskAttr::Undo()
{
    return Store(oldValue_);
}

HRESULT ucModifyTaskAttr::Store(BSTR value)
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    task->AttributeMap().SetValue(name_, value);
    task->NotifyChanged(tpAttributes, true);
    return S_OK;
}

} // namespace rux::model
