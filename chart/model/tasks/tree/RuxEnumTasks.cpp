/*
 * Keeps a list of tasks in the order they were added and serves it by index, by enumerator and by
 * membership test.
 */
#include "chart/model/tasks/tree/RuxEnumTasks.h"

#include "platform/dispatch/EnumVariant.h"

#include <algorithm>

namespace rux::model {

HRESULT RuxEnumTasks::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(tasks_, enumerator);
}

HRESULT RuxEnumTasks::Item(LONG index, ITask** task)
{
    if (task == nullptr)
        return E_POINTER;
    *task = nullptr;
    // Indexes start at 0: with three entries 0 to 2 are valid, while -1 and 3 are refused with the
    // out pointer already null.
    if (index < 0 || index >= static_cast<LONG>(tasks_.size()))
        return E_INVALIDARG;
    return tasks_[static_cast<std::size_t>(index)].CopyTo(task);
}

HRESULT RuxEnumTasks::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(tasks_.size());
    return S_OK;
}

HRESULT RuxEnumTasks::IsIncluded(ITask* task, VARIANT_BOOL* included)
{
    if (task == nullptr || included == nullptr)
        return E_INVALIDARG;
    // Compares interface pointers, not task IDs, so a task is found only by the same ITask pointer
    // that was added.
    bool found = std::any_of(tasks_.begin(), tasks_.end(), [task](const CComPtr<ITask>& held) { return held == task; });
    *included = found ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxEnumTasks::Add(ITask* task)
{
    if (task == nullptr)
        return E_INVALIDARG;
    tasks_.emplace_back(task);
    return S_OK;
}

} // namespace rux::model
