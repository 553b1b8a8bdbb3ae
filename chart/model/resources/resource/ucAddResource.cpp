/*
 * Runs the addition and its reversal through the collection's record methods, and returns
 * E_UNEXPECTED when the collection can no longer be reached.
 */
#include "chart/model/resources/resource/ucAddResource.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

ucAddResource::ucAddResource(ResourcesRef resources, LONG resourceId, BSTR name, IResource** result)
    : RuxUndoUnit(L"ucAddResource"), resources_(std::move(resources)), resourceId_(resourceId), name_(CopyOfBstr(name)),
      result_(result)
{
}

HRESULT ucAddResource::Do()
{
    RuxResources* resources = resources_.Get();
    if (resources == nullptr)
        return E_UNEXPECTED;
    if (!firstRun_) {
        CComPtr<IResource> again;
        return resources->AddResourceRecord(resourceId_, name_, &again);
    }
    // Cleared before the call, so even a failed first run uses up the caller's pointer, and a
    // later Do works with a local one.
    firstRun_ = false;
    // The caller's pointer is used during this first run only.
    IResource** result = std::exchange(result_, nullptr);
    HRESULT hr = resources->AddResourceRecord(resourceId_, name_, result);
    // When the collection chose the ID, this is where Undo learns which resource to remove.
    if (SUCCEEDED(hr))
        (*result)->get_ID(&resourceId_);
    return hr;
}

HRESULT ucAddResource::Undo()
{
    RuxResources* resources = resources_.Get();
    if (resources == nullptr)
        return E_UNEXPECTED;
    return resources->RemoveResourceRecord(resourceId_);
}

} // namespace rux::model
