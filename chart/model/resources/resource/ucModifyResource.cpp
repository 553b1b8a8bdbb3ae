/*
 * Changes one property of a resource, chosen by its bit, and changes it back. Do and Undo find the
 * resource by ID at each run and share Apply, which checks the value's type, hands out the
 * previous value on request and stores the new one. For a cost going from 10 to 12.5, Do stores
 * 12.5 and keeps 10, and Undo stores 10. Calendars travel as GUID texts and are looked up again
 * each time, so the unit holds no calendar object.
 */
#include "chart/model/resources/resource/ucModifyResource.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/VariantValues.h"
#include "chart/model/resources/resource/FindCalendarByGuid.h"
#include "chart/model/resources/resource/ResourceUnitLookup.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

namespace {

// Names the variant type that a property's value must have. VT_EMPTY marks a bit without a stored
// value here, for which Apply succeeds and changes nothing.
VARTYPE RequiredType(LONG bit) noexcept
{
    switch (bit) {
    case rpName:
    case rpUnit:
    case rpMail:
    case rpGroup:
    case rpCode:
    case rpCalendar: return VT_BSTR;
    case rpCost: return VT_R8;
    case rpLoad: return VT_I4;
    default: return VT_EMPTY;
    }
}

} // namespace

ucModifyResource::ucModifyResource(ResourcesRef resources, LONG resourceId, LONG propertyBit, const VARIANT& newValue)
    : RuxUndoUnit(L"ucModifyResource"), resources_(std::move(resources)), resourceId_(resourceId), bit_(propertyBit)
{
    // A constructor cannot return a result, so a failed copy is kept as an error variant and
    // reported by Do.
    if (HRESULT hr = newValue_.Copy(&newValue); FAILED(hr)) {
        newValue_.vt = VT_ERROR;
        newValue_.scode = hr;
    }
}

HRESULT ucModifyResource::Do()
{
    RuxResource* resource = FindResourceForUnit(resources_, resourceId_);
    if (resource == nullptr)
        return E_INVALIDARG;
    if (newValue_.vt == VT_ERROR)
        return newValue_.scode;
    // Kept apart until Apply has succeeded, so a failed run leaves the old value from an earlier
    // run intact.
    CComVariant previous;
    if (HRESULT hr = Apply(*resource, newValue_, &previous); FAILED(hr))
        return hr;
    oldValue_ = std::move(previous);
    resource->NotifyModified(bit_);
    return S_OK;
}

HRESULT ucModifyResource::Undo()
{
    RuxResource* resource = FindResourceForUnit(resources_, resourceId_);
    if (resource == nullptr)
        return E_INVALIDARG;
    // Asks for no previous value: the new value is still held for a redo.
    if (HRESULT hr = Apply(*resource, oldValue_, nullptr); FAILED(hr))
        return hr;
    resource->NotifyModified(bit_);
    return S_OK;
}

HRESULT ucModifyResource::Apply(RuxResource& resource, const VARIANT& value, CComVariant* previous)
{
    const VARTYPE required = RequiredType(bit_);
    if (required == VT_EMPTY)
        return S_OK;
    // Undo passes through this check too, so the previous values recorded below must carry the
    // same types.
    if (value.vt != required)
        return E_INVALIDARG;
    if (bit_ == rpCalendar)
        return ApplyCalendar(resource, value.bstrVal, previous);
    if (bit_ == rpCost) {
        if (previous != nullptr)
            *previous = CComVariant(resource.Cost());
        resource.StoreCost(value.dblVal);
    } else if (bit_ == rpLoad) {
        if (previous != nullptr)
            *previous = CComVariant(static_cast<int>(resource.Load()), VT_I4);
        resource.StoreLoad(value.lVal);
    } else {
        if (previous != nullptr)
            *previous = TextVariant(*resource.TextProperty(bit_));
        resource.StoreText(bit_, value.bstrVal);
    }
    return S_OK;
}

// A resource may have no calendar of its own; that is recorded as an empty GUID.
HRESULT ucModifyResource::ApplyCalendar(RuxResource& resource, BSTR guid, CComVariant* previous)
{
    // Stays null for an empty GUID, and storing it then takes the calendar away from the resource.
    CComPtr<ICalendar> calendar;
    if (SysStringLen(guid) > 0) {
        RuxResources* resources = resources_.Get();
        if (HRESULT hr = FindCalendarByGuid(resources->Calendars(), guid, &calendar); FAILED(hr))
            return hr;
    }
    // Read before the new calendar is stored. If the GUID cannot be read, the resource is left
    // unchanged, since Undo would have nothing to return to.
    if (previous != nullptr) {
        CComBSTR oldGuid;
        if (ICalendar* current = resource.Calendar())
            if (HRESULT hr = current->get_GUID(&oldGuid); FAILED(hr))
                return hr;
        *previous = TextVariant(oldGuid);
    }
    resource.StoreCalendar(calendar);
    return S_OK;
}

} // namespace rux::model
