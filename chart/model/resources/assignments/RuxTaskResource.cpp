/*
 * Holds one assignment's units and chooses the path of a change by list membership: put_Units goes
 * through an undo unit while a list owns the assignment, and SetUnits stores the value directly
 * and has that list announce it.
 */
#include "chart/model/resources/assignments/RuxTaskResource.h"

#include "chart/model/core/OutParameters.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/resources/assignments/ucModifyTaskResource.h"
#include "chart/model/resources/resource/CallResults.h"
#include "chart/model/undo/RuxUndoManager.h"

namespace rux::model {

// The ID is copied, so ResourceId() still answers after Detach has released the resource; a null
// resource gives -1.
RuxTaskResource::RuxTaskResource(RuxTaskResources* owner, RuxResource* resource) noexcept
    : resourceId_(resource != nullptr ? resource->Id() : -1), resource_(resource), owner_(owner)
{
}

HRESULT RuxTaskResource::get_TaskResources(ITaskResources** taskResources)
{
    return HandOutHeld<ITaskResources>(owner_, taskResources);
}

HRESULT RuxTaskResource::get_Resource(IResource** resource)
{
    return HandOutHeld<IResource>(resource_, resource);
}

HRESULT RuxTaskResource::get_Units(LONG* units)
{
    return WriteOut(units_, units);
}

HRESULT RuxTaskResource::put_Units(LONG units)
{
    if (owner_ == nullptr) {
        if (units < 0)
            return E_INVALIDARG;
        units_ = units;
        return S_OK;
    }
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskResource>(owner_->TaskId(), resourceId_, units);
}

HRESULT RuxTaskResource::SetUnits(LONG units)
{
    if (units < 0)
        return E_INVALIDARG;
    // Stored before the announcement, so that the sink's handlers and the employment update read
    // the new value.
    units_ = units;
    if (owner_ != nullptr)
        owner_->AnnounceUnits(this);
    return S_OK;
}

void RuxTaskResource::Detach() noexcept
{
    owner_ = nullptr;
    resource_.Release();
    employment_.Release();
}

} // namespace rux::model
