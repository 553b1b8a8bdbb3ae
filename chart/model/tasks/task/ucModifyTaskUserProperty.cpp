/*
 * Sets the text of one indexed user property and restores it on undo. Do reads the old text, lets
 * Store apply the new one and only then keeps the old; Undo sends the kept text through Store
 * again.
 */
#include "chart/model/tasks/task/ucModifyTaskUserProperty.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

ucModifyTaskUserProperty::ucModifyTaskUserProperty(LONG taskId, LONG index, BSTR text)
    : RuxUndoUnit(L"ucModifyTaskUserProperty"), taskId_(taskId), index_(index), newText_(CopyOfBstr(text))
{
}

HRESULT ucModifyTaskUserProperty::Do()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    CComBSTR old;
    if (HRESULT hr = task->get_UserProperty(static_cast<SHORT>(index_), &old); FAILED(hr))
        return hr;
    // Tested against S_OK, not with FAILED: Store announces nothing for any other code, and
    // oldText_ then stays unchanged too.
    if (HRESULT hr = Store(newText_); hr != S_OK)
        return hr;
    oldText_ = std::move(old);
    return S_OK;
}

HRESULT ucModifyTaskUserProperty::Undo()
{
    return Store(oldText_);
}

HRESULT ucModifyTaskUserProperty::Store(BSTR text)
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    HRESULT hr = task->ApplyUserProperty(index_, text);
    if (hr == S_OK)
        task->NotifyChanged(tpUserProperty, true);
    return hr;
}

} // namespace rux::model
