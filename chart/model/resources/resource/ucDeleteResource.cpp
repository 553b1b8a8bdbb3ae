/*
 * Deletes a resource by copying its contents into the unit first and removing its record
 * afterwards, then rebuilds it from that copy. Do takes a new copy at each run, so a redo records
 * the state the resource has at that moment. Undo adds a record under the old ID and name, fills
 * in the rest without separate notifications, and announces everything once at the end. The
 * removed_ flag links the two: without a completed removal Undo has nothing to restore.
 */
#include "chart/model/resources/resource/ucDeleteResource.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/resources/resource/FindCalendarByGuid.h"
#include "chart/model/resources/resource/RuxResources.h"

namespace rux::model {

ucDeleteResource::ucDeleteResource(ResourcesRef resources, LONG resourceId)
    : RuxUndoUnit(L"ucDeleteResource"), resources_(std::move(resources)), resourceId_(resourceId)
{
}

HRESULT ucDeleteResource::Do()
{
    RuxResources* resources = resources_.Get();
    if (resources == nullptr)
        return E_UNEXPECTED;
    // Holds a reference of its own, so the object stays valid while the collection lets go of it.
    CComPtr<RuxResource> resource(resources->FindByID(resourceId_));
    // Reset before anything can fail, so that an Undo after a failed redo does not add a resource
    // that was never removed.
    removed_ = false;
    if (!resource)
        return resources->RemoveResourceRecord(resourceId_);
    if (HRESULT hr = Record(*resource); FAILED(hr))
        return hr;
    // Must follow the recording, which reads the calendar, attributes and employments from the
    // resource while it is still in the collection.
    HRESULT hr = resources->RemoveResourceRecord(resourceId_);
    removed_ = hr == S_OK;
    return hr;
}

HRESULT ucDeleteResource::Record(RuxResource& resource)
{
    name_ = CopyOfBstr(*resource.TextProperty(rpName));
    unit_ = CopyOfBstr(*resource.TextProperty(rpUnit));
    email_ = CopyOfBstr(*resource.TextProperty(rpMail));
    code_ = CopyOfBstr(*resource.TextProperty(rpCode));
    group_ = CopyOfBstr(*resource.TextProperty(rpGroup));
    for (LONG i = 0; i < RuxResource::UserFieldCount; ++i)
        userFields_[static_cast<std::size_t>(i)] = CopyOfBstr(resource.UserField(i));
    cost_ = resource.Cost();
    load_ = resource.Load();
    // Left empty when the resource has no calendar; RestoreCalendar reads that as an instruction
    // to clear the calendar.
    calendarGuid_.Empty();
    if (ICalendar* calendar = resource.Calendar())
        if (HRESULT hr = calendar->get_GUID(&calendarGuid_); FAILED(hr))
            return hr;
    // Emptied first, as a redo would otherwise append to the entries of the previous run.
    attributes_.clear();
    RuxAttributes& map = resource.AttributeMap();
    LONG count = 0;
    map.get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComBSTR name, value;
        if (SUCCEEDED(map.Item(i, &name, &value)))
            attributes_.emplace_back(std::move(name), std::move(value));
    }
    return RecordEmployments(resource);
}

// Stops at the first record that cannot be read, and since Do then returns before the removal, the
// resource stays in place.
HRESULT ucDeleteResource::RecordEmployments(RuxResource& resource)
{
    employments_.clear();
    RuxEmployments& employments = resource.Employments();
    for (LONG i = 0; i < employments.Count(); ++i) {
        CComPtr<IEmployment> employment;
        EmploymentRecord record;
        HRESULT hr = employments.Item(i, &employment);
        if (SUCCEEDED(hr))
            hr = record.ReadFrom(employment);
        if (FAILED(hr))
            return hr;
        employments_.push_back(std::move(record));
    }
    return S_OK;
}

HRESULT ucDeleteResource::Undo()
{
    RuxResources* resources = resources_.Get();
    if (resources == nullptr)
        return E_UNEXPECTED;
    if (!removed_)
        return S_OK;
    CComPtr<IResource> added;
    if (FAILED(resources->AddResourceRecord(resourceId_, name_, &added)))
        return E_FAIL;
    RuxResource* resource = resources->FindByID(resourceId_);
    // The name is not restored here because the new record was already created with it.
    Restore(*resource);
    // Comes after all values are in place, so listeners do not see a half-filled resource.
    resource->NotifyModified(rpAll);
    return S_OK;
}

void ucDeleteResource::Restore(RuxResource& resource)
{
    resource.StoreText(rpUnit, unit_);
    resource.StoreText(rpMail, email_);
    resource.StoreText(rpCode, code_);
    resource.StoreText(rpGroup, group_);
    for (LONG i = 0; i < RuxResource::UserFieldCount; ++i)
        resource.StoreUserField(i, userFields_[static_cast<std::size_t>(i)]);
    resource.StoreCost(cost_);
    resource.StoreLoad(load_);
    RestoreCalendar(resource);
    for (const auto& [name, value] : attributes_)
        resource.AttributeMap().SetValue(name, value);
    RestoreEmployments(resource);
}

// A calendar deleted since keeps the collection's default calendar on the
// resource, rather than leaving the resource half restored and the step stuck.
void ucDeleteResource::RestoreCalendar(RuxResource& resource)
{
    if (SysStringLen(calendarGuid_) == 0) {
        // The new resource comes with the default calendar, so having none must be set explicitly.
        resource.StoreCalendar(nullptr);
        return;
    }
    CComPtr<ICalendar> calendar;
    RuxResources* resources = resources_.Get();
    if (SUCCEEDED(FindCalendarByGuid(resources->Calendars(), calendarGuid_, &calendar)))
        resource.StoreCalendar(calendar);
}

void ucDeleteResource::RestoreEmployments(RuxResource& resource)
{
    for (const EmploymentRecord& record : employments_) {
        CComPtr<IEmployment> employment;
        if (FAILED(resource.Employments().Add(&employment)))
            return;
        record.WriteTo(employment);
    }
}

} // namespace rux::model
