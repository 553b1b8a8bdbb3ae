#pragma once
// A list of tasks handed to clients: every task of a tree, the visible or the
// selected ones. Each entry holds a reference; a task may appear twice.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <vector>

namespace rux::model {

class RuxEnumTasks : public ComObject<DispatchImpl<IEnumTasks>> {
public:
    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, ITask** task) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT IsIncluded(ITask* task, VARIANT_BOOL* included) override;
    HRESULT Add(ITask* task) override;

    void Reserve(std::size_t count) { tasks_.reserve(count); }
    void Append(ITask* task) { tasks_.emplace_back(task); }
    // The tasks in order, for callers in this module that only compare them.
    const std::vector<CComPtr<ITask>>& Tasks() const noexcept { return tasks_; }

private:
    std::vector<CComPtr<ITask>> tasks_;
};

} // namespace rux::model
