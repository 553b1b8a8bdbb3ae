/*
 * Keeps reference-counted calendars in a vector and hands them out over COM by zero-based
 * position. Add and CreateCopy share Append, which creates, names and stores a calendar; only
 * afterwards do they fill in its working time, so the calendar is already in the collection by
 * then. Calendar files are left to the owner, which on import also receives this collection to
 * work on. Pointers given to callers carry their own reference, so a later Delete does not
 * invalidate them.
 */
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"

#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/VarCompare.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <cmath>

namespace rux::model {

namespace {

constexpr LONG FirstWeekday = 0;       // Monday
constexpr LONG LastWorkingWeekday = 4; // Friday

void StandardWorkingPeriod(int index, double* start, double* end)
{
    // The last row is an empty period: its start and end of 0 make GiveDefaultWeek loop over no
    // hours. The index must be 0 to 2.
    static constexpr double Periods[3][2] = {{8.0 / 24, 12.0 / 24}, {14.0 / 24, 18.0 / 24}, {0, 0}};
    *start = Periods[index][0];
    *end = Periods[index][1];
}

// The hour in which a time of day falls; a time a hair below a whole hour
// (as stored day fractions often are) belongs to that hour.
LONG HourOf(double time)
{
    // The margin is in hours, about 3.6 ms: 7.9999999 gives 8, while 7.99 stays 7.
    return LONG(std::trunc(time * 24 + 1e-6));
}

} // namespace

HRESULT RuxCalendars::get__NewEnum(IUnknown** ppUnk)
{
    if (ppUnk == nullptr)
        return E_POINTER;
    *ppUnk = nullptr;
    std::vector<CComVariant> items;
    items.reserve(calendars_.size());
    for (const CComPtr<RuxCalendar>& calendar : calendars_)
        items.emplace_back(static_cast<IDispatch*>(static_cast<ICalendar*>(calendar)));
    IEnumVARIANT* enumerator = nullptr;
    // The VARIANTs passed here are plain copies without references of their own; items keeps the
    // calendars referenced until the call returns.
    const HRESULT hr = CreateEnumVariant(std::vector<VARIANT>(items.begin(), items.end()), &enumerator);
    *ppUnk = enumerator;
    return hr;
}

HRESULT RuxCalendars::Item(LONG iIndex, ICalendar** ppCalendar)
{
    if (ppCalendar == nullptr)
        return E_POINTER;
    *ppCalendar = nullptr;
    if (!IsIndex(iIndex))
        return E_INVALIDARG;
    *ppCalendar = calendars_[std::size_t(iIndex)];
    (*ppCalendar)->AddRef();
    return S_OK;
}

HRESULT RuxCalendars::get_Count(LONG* pnCount)
{
    if (pnCount == nullptr)
        return E_POINTER;
    *pnCount = LONG(calendars_.size());
    return S_OK;
}

HRESULT RuxCalendars::IsIncluded(BSTR bsName)
{
    for (const CComPtr<RuxCalendar>& calendar : calendars_) {
        // Declared inside the loop, so each name is freed before the next is fetched.
        CComBSTR name;
        calendar->get_Name(&name);
        if (VarBstrCmp(name, bsName, LOCALE_USER_DEFAULT, NORM_IGNORECASE) == VARCMP_EQ)
            return S_OK;
    }
    return S_FALSE;
}

HRESULT RuxCalendars::Append(BSTR name, CComPtr<RuxCalendar>& calendar, ICalendar** ppNewCalendar)
{
    if (ppNewCalendar != nullptr)
        *ppNewCalendar = nullptr;
    calendar = MakeComObject<RuxCalendar>();
    if (!calendar)
        return E_OUTOFMEMORY;
    // Naming comes before storing, so a refused name leaves the collection unchanged and the
    // caller's pointer null.
    if (HRESULT hr = calendar->put_Name(name); FAILED(hr))
        return hr;
    calendars_.push_back(calendar);
    if (ppNewCalendar != nullptr) {
        *ppNewCalendar = calendar;
        // Assigning the raw pointer adds no reference, so the caller's is taken here.
        calendar->AddRef();
    }
    return S_OK;
}

void RuxCalendars::GiveDefaultWeek(RuxCalendar& calendar)
{
    for (int period = 0; period < 3; ++period) {
        double start = 0, end = 0;
        if (owner_ != nullptr)
            owner_->GetDefaultWorkingPeriod(period, &start, &end);
        else
            StandardWorkingPeriod(period, &start, &end);
        // The end hour is excluded: 14:00 to 18:00 switches on hours 14 to 17. Hours are only ever
        // switched on, so overlapping periods do no harm, and an end at or before the start adds
        // nothing.
        for (LONG hour = std::max<LONG>(HourOf(start), 0); hour < std::min<LONG>(HourOf(end), 24); ++hour)
            for (LONG weekday = FirstWeekday; weekday <= LastWorkingWeekday; ++weekday)
                calendar.SetHourInTemplateWeek(weekday, hour, VARIANT_TRUE);
    }
}

HRESULT RuxCalendars::Add(BSTR bsName, ICalendar** ppNewCalendar)
{
    CComPtr<RuxCalendar> calendar;
    if (HRESULT hr = Append(bsName, calendar, ppNewCalendar); FAILED(hr))
        return hr;
    GiveDefaultWeek(*calendar);
    return S_OK;
}

HRESULT RuxCalendars::CreateCopy(LONG nIndex, BSTR bsName, ICalendar** ppNewCalendar)
{
    if (ppNewCalendar != nullptr)
        *ppNewCalendar = nullptr;
    if (!IsIndex(nIndex))
        return E_INVALIDARG;
    // Holds its own reference because Append may reallocate the vector, which would leave a
    // reference to the element dangling.
    const CComPtr<RuxCalendar> source = calendars_[std::size_t(nIndex)];
    CComPtr<RuxCalendar> copy;
    if (HRESULT hr = Append(bsName, copy, ppNewCalendar); FAILED(hr))
        return hr;
    copy->CopyWorkingTime(*source);
    return S_OK;
}

HRESULT RuxCalendars::Delete(LONG nIndex)
{
    ModelContext::NoteChange();
    if (!IsIndex(nIndex))
        return E_INVALIDARG;
    // Later calendars move down one place: after deleting index 1, the former index 2 is found at
    // 1.
    calendars_.erase(calendars_.begin() + nIndex);
    return S_OK;
}

HRESULT RuxCalendars::DeleteAll()
{
    ModelContext::NoteChange();
    calendars_.clear();
    return S_OK;
}

HRESULT RuxCalendars::ImportCalendar(BSTR bsCalendarName, BSTR bsFileName, BSTR* pbsError)
{
    ModelContext::NoteChange();
    if (owner_ == nullptr)
        return E_NOTIMPL;
    return owner_->ImportCalendarXml(bsCalendarName, bsFileName, pbsError, this);
}

HRESULT RuxCalendars::ExportCalendar(BSTR bsFileName, ICalendar* pCalendar)
{
    if (pCalendar == nullptr)
        return E_POINTER;
    if (owner_ == nullptr)
        return E_NOTIMPL;
    return owner_->ExportCalendarXml(bsFileName, pCalendar);
}

HRESULT RuxCalendars::GetCalendarName(BSTR bsFileName, BSTR* pbsError, BSTR* pbsCalendarName)
{
    if (owner_ == nullptr)
        return E_NOTIMPL;
    return owner_->ReadCalendarNameXml(bsFileName, pbsError, pbsCalendarName);
}

} // namespace rux::model
