/*
 * Do looks the resource up by id, keeps the text its user field holds and stores the new one; Undo
 * puts the kept text back. Both write through Store, which announces rpUserField only after the
 * write succeeded. The lookup is repeated on each call, so the unit holds no pointer to the
 * resource between Do and Undo.
 */
#include "chart/model/resources/resource/ucModifyResourceUserPropery.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/resources/resource/ResourceUnitLookup.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

ucModifyResourceUserPropery::ucModifyResourceUserPropery(ResourcesRef resources, LONG resourceId, LONG index, BSTR text)
    : RuxUndoUnit(L"ucModifyResourceUserPropery"), resources_(std::move(resources)), resourceId_(resourceId),
      index_(index), newText_(CopyOfBstr(text))
{
}

HRESULT ucModifyResourceUserPropery::Do()
{
    RuxResource* resource = FindResourceForUnit(resources_, resourceId_);
    if (resource == nullptr)
        return E_INVALIDARG;
    // A bad index fails at this read, before oldText_ or the field has changed.
    CComBSTR old;
    if (HRESULT hr = resource->get_UserField(index_, &old); FAILED(hr))
        return hr;
    oldText_ = std::move(old);
    return Store(newText_);
}

HRESULT ucModifyResourceUserPropery::Undo()
{
    return Store(oldText_);
}

HRESULT ucModifyResourceUserPropery::Store(BSTR text)
{
    RuxResource* resource = FindResourceForUnit(resources_, resourceId_);
    if (resource == nullptr)
        return E_INVALIDARG;
    if (HRESULT hr = resource->StoreUserField(index_, text); FAILED(hr))
        return hr;
    resource->NotifyModified(rpUserField);
    return S_OK;
}

} // namespace rux::model
