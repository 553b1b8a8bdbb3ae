#pragma once
// Free attributes of a task, a resource, the task tree or a sheet: a map from
// name to text ordered by the user's locale, case-sensitive. On a task in a
// tree every change is an undo step and announced as a task change.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>

namespace rux::model {

class RuxAttributes : public ComObject<DispatchImpl<IAttributes>> {
public:
    static CComPtr<RuxAttributes> Create();

    HRESULT Item(LONG index, BSTR* name, BSTR* value) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT DeleteAll() override;
    HRESULT GetAttribute(BSTR name, BSTR* value) override;
    HRESULT SetAttribute(BSTR name, BSTR value) override;

    // Sets or adds a value by name without undo (a null value stores null).
    void SetValue(BSTR name, BSTR value);
    // The owning task's ID while it is in a tree, else -1.
    LONG TaskId() const noexcept { return taskId_; }
    void SetTaskId(LONG taskId) noexcept { taskId_ = taskId; }

    // An owner that makes the map on first use and has no need of an empty one
    // names the pointer it holds it by: when the last reference besides that
    // one goes while the map is empty, the holder lets go of the map, so a read
    // of a task's attributes leaves nothing behind. Null: the holder keeps it.
    void SetDroppingHolder(CComPtr<RuxAttributes>* holder) noexcept { holder_ = holder; }
    ULONG Release() override;

private:
    struct NameOrder {
        bool operator()(const CComBSTR& left, const CComBSTR& right) const;
    };

    std::map<CComBSTR, CComBSTR, NameOrder> values_;
    LONG taskId_ = -1;
    CComPtr<RuxAttributes>* holder_ = nullptr;
};

} // namespace rux::model
