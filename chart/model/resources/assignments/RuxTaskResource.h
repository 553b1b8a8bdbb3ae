#pragma once
// One assignment of a resource to a task, with the units (percent of the
// resource's time) the resource gives the task. It lives in one task's
// assignment list from its addition to its removal; afterwards it has neither
// list nor resource, and a new Units value is taken at once.

#include "chart/model/resources/resource/RuxResource.h"

#include <memory>

namespace rux::model {

class RuxTaskResources;

class RuxTaskResource : public ComObject<DispatchImpl<ITaskResource>> {
public:
    RuxTaskResource(RuxTaskResources* owner, RuxResource* resource) noexcept;

    // The list holding the assignment; null and E_FAIL once it was removed.
    HRESULT get_TaskResources(ITaskResources** taskResources) override;
    // The assigned resource; null and E_FAIL once the assignment was removed.
    HRESULT get_Resource(IResource** resource) override;
    HRESULT get_Units(LONG* units) override;
    // In a list: recorded as ucModifyTaskResource (negative units fail there); else stored at once.
    HRESULT put_Units(LONG units) override;

    // Stores units and announces them; E_INVALIDARG for a negative value. No undo.
    HRESULT SetUnits(LONG units);
    LONG Units() const noexcept { return units_; }
    RuxResource* Resource() const noexcept { return resource_; }
    // The ID the resource had when it was assigned: the key of the assignment in its list.
    LONG ResourceId() const noexcept { return resourceId_; }
    // The assignment leaves its list: no list, no resource, no kept record.
    void Detach() noexcept;
    // The task's employment record in the resource, as the resource's employments keep it for the assignment.
    CComPtr<RuxEmployment>* KeptEmployment() noexcept { return std::addressof(employment_); }

private:
    // The two numbers first, where the object's header leaves room for them.
    LONG units_ = 100;
    LONG resourceId_;
    CComPtr<RuxResource> resource_;
    RuxTaskResources* owner_;
    CComPtr<RuxEmployment> employment_;
};

} // namespace rux::model
