/*
 * Implements the calendar's identity, the type and intervals of single days, and the hours of the
 * template week. Most day members act on the day in selected_, which SelectDate sets and
 * IsWorkingTime moves as well. Intervals can be written only once put_WorkingDay has given the
 * selected day an exception; the template week changes through SetHourInTemplateWeek alone.
 * Setters of working time call ModelContext::NoteChange first, even when they then refuse the
 * arguments.
 */
#include "chart/model/calendars/RuxCalendar.h"
#include "chart/model/core/ModelContext.h"

#include "chart/model/calendars/CalendarDate.h"
#include "chart/model/calendars/DayConversions.h"

#include "common/text/Base64.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <string>

using rux::common::Base64GuidText;

namespace rux::model {

using namespace CalendarDate;

namespace {

// A new calendar's GUID: the base64 text of a new GUID's 16 bytes in memory order.
CComBSTR NewGuidText()
{
    GUID guid{};
    CoCreateGuid(&guid);
    return CComBSTR(Base64GuidText(guid));
}

// A copy that keeps the whole length of the text; null stays null.
HRESULT CopyText(BSTR text, CComBSTR& target)
{
    CComBSTR copy;
    if (text != nullptr) {
        // The explicit length carries embedded null characters across, where a copy by terminator
        // would stop at the first one.
        copy.Attach(SysAllocStringLen(text, SysStringLen(text)));
        if (!copy)
            return E_OUTOFMEMORY;
    }
    // Assigned only after the allocation succeeded, so running out of memory leaves the old text
    // in place.
    target = std::move(copy);
    return S_OK;
}

bool IsIntervalIndex(LONG index)
{
    // The bound is the three addressable slots, not the larger number of runs a template weekday
    // may hold.
    return index >= 0 && index < CalendarDay::Slots;
}

VARIANT_BOOL AsVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// Starts with the current hour selected, so the day members have a valid day before the first
// SelectDate.
RuxCalendar::RuxCalendar() : guid_(NewGuidText()), selected_(ToWholeHour(LocalNowAsOleDate())) {}

RuxCalendar::Day RuxCalendar::SelectedDay() const
{
    // Days before the OLE epoch are negative, so floor is needed: -1.25 lies in day -2, while a
    // plain cast would give -1.
    return Day(std::floor(selected_));
}

CalendarDay* RuxCalendar::SelectedException()
{
    return workingTime_.FindException(SelectedDay());
}

HRESULT RuxCalendar::get_Name(BSTR* pbsName)
{
    if (pbsName == nullptr)
        return S_OK;
    return name_.CopyTo(pbsName);
}

HRESULT RuxCalendar::put_Name(BSTR bsName)
{
    return CopyText(bsName, name_);
}

HRESULT RuxCalendar::get_GUID(BSTR* pbsGUID)
{
    return guid_.CopyTo(pbsGUID);
}

HRESULT RuxCalendar::put_GUID(BSTR bsGUID)
{
    return CopyText(bsGUID, guid_);
}

HRESULT RuxCalendar::SelectDate(DATE fDate)
{
    if (!IsUsable(fDate))
        return E_INVALIDARG;
    selected_ = ToWholeHour(fDate);
    return S_OK;
}

HRESULT RuxCalendar::get_WorkingDay(RuxWorkingDay* pWorkingDay)
{
    if (pWorkingDay == nullptr)
        return E_POINTER;
    const CalendarDay* exception = SelectedException();
    *pWorkingDay = exception ? RuxWorkingDay(exception->type) : wdDefault;
    return S_OK;
}

HRESULT RuxCalendar::put_WorkingDay(RuxWorkingDay WorkingDay)
{
    ModelContext::NoteChange();
    if (WorkingDay == wdDefault)
        workingTime_.RemoveException(SelectedDay());
    else
        workingTime_.ExceptionFor(SelectedDay(), WorkingDay);
    return S_OK;
}

HRESULT RuxCalendar::ReadInterval(LONG nIndex, DOUBLE* pfTime, bool start)
{
    if (pfTime == nullptr)
        return E_POINTER;
    if (!IsIntervalIndex(nIndex))
        return E_INVALIDARG;
    const CalendarDay* exception = SelectedException();
    const LONG type = exception ? exception->type : wdDefault;
    // Stays null only for a non-working day, which then reads as 0 for both start and end. A
    // default day reads its weekday's template record, and a wdNotDefault day reads its own
    // exception.
    const CalendarDay* record = nullptr;
    if (type == wdDefault)
        record = &workingTime_.TemplateDay(WorkingTimeTable::WeekdayOf(SelectedDay()));
    else if (type == wdNotDefault)
        record = exception;
    else if (type != wdNotWorking)
        return E_UNEXPECTED;
    const WorkingInterval interval = record ? record->intervals[std::size_t(nIndex)] : WorkingInterval{};
    *pfTime = start ? interval.start : interval.end;
    return S_OK;
}

HRESULT RuxCalendar::get_TimeFrom(LONG nIndex, DOUBLE* pfTime)
{
    return ReadInterval(nIndex, pfTime, true);
}

HRESULT RuxCalendar::get_TimeTo(LONG nIndex, DOUBLE* pfTime)
{
    return ReadInterval(nIndex, pfTime, false);
}

HRESULT RuxCalendar::put_TimeFrom(LONG nIndex, DOUBLE fTime)
{
    ModelContext::NoteChange();
    // Times are stored as whole hours: 0.34 of a day is 8.16 hours and becomes 8/24. WholeHours
    // also bounds huge values, so the range check below works on a valid integer.
    const std::int64_t hour = WholeHours(fTime);
    if (!std::isfinite(fTime) || hour < 0 || hour > 23 || !IsIntervalIndex(nIndex))
        return E_INVALIDARG;
    CalendarDay* exception = SelectedException();
    // Template days are not editable here; without an exception there is no record to write to.
    if (exception == nullptr)
        return E_UNEXPECTED;
    const double time = hour / 24.0;
    // An interval starts after the previous one ends; 0 clears the start.
    if (nIndex > 0 && exception->intervals[std::size_t(nIndex - 1)].end >= time && hour != 0)
        return E_INVALIDARG;
    WorkingInterval& interval = exception->intervals[std::size_t(nIndex)];
    interval.start = time;
    // Keeps the end after the start: moving the start of 08:00-12:00 to 13:00 gives 13:00-14:00.
    // Since the hour is at most 23, the new end never passes 24:00.
    if (interval.end <= time)
        interval.end = (hour + 1) / 24.0;
    return S_OK;
}

HRESULT RuxCalendar::put_TimeTo(LONG nIndex, DOUBLE fTime)
{
    ModelContext::NoteChange();
    const std::int64_t hour = WholeHours(fTime);
    if (!std::isfinite(fTime) || hour < 0 || hour > 24 || !IsIntervalIndex(nIndex))
        return E_INVALIDARG;
    CalendarDay* exception = SelectedException();
    if (exception == nullptr)
        return E_UNEXPECTED;
    const double time = hour / 24.0;
    WorkingInterval& interval = exception->intervals[std::size_t(nIndex)];
    // An end of 0 is accepted only when the start is already 0. Emptying an interval therefore
    // takes put_TimeFrom with 0 first and put_TimeTo with 0 second; the reverse order is refused
    // for 08:00-12:00.
    if (!(time > interval.start || (time == 0 && interval.start == 0)))
        return E_INVALIDARG;
    interval.end = time;
    return S_OK;
}

HRESULT RuxCalendar::get_DurationDay(DOUBLE* pfDuration)
{
    if (pfDuration == nullptr)
        return E_POINTER;
    *pfDuration = workingTime_.DayHours(SelectedDay()) / 24.0;
    return S_OK;
}

// Works on the date passed in and leaves the selected day alone, unlike get_DurationDay, which
// reads the selection.
HRESULT RuxCalendar::GetWorkTimePerDay(DATE fDate, DOUBLE* pdTime)
{
    if (pdTime == nullptr)
        return E_POINTER;
    if (!IsUsable(fDate))
        return E_INVALIDARG;
    *pdTime = workingTime_.DayHours(Day(std::floor(ToWholeHour(fDate)))) / 24.0;
    return S_OK;
}

HRESULT RuxCalendar::SetHourInTemplateWeek(LONG nDay, LONG nHour, VARIANT_BOOL vbWorking)
{
    ModelContext::NoteChange();
    if (nDay < 0 || nDay > 6 || nHour < 0 || nHour > 23)
        return E_INVALIDARG;
    // Only VARIANT_TRUE, which is -1, counts as working; any other value, 1 included, is passed on
    // as not working.
    workingTime_.SetTemplateHour(nDay, nHour, vbWorking == VARIANT_TRUE);
    return S_OK;
}

HRESULT RuxCalendar::GetHourInTemplateWeek(LONG nDay, LONG nHour, VARIANT_BOOL* pvbWorking)
{
    if (nDay < 0 || nDay > 6 || nHour < 0 || nHour > 23)
        return E_INVALIDARG;
    if (pvbWorking == nullptr)
        return E_POINTER;
    *pvbWorking = AsVariantBool(workingTime_.TemplateHour(nDay, nHour));
    return S_OK;
}

HRESULT RuxCalendar::IsWorkingTime(DATE dDateTime, VARIANT_BOOL* pvbIsWorkingTime)
{
    if (pvbIsWorkingTime == nullptr)
        return E_POINTER;
    if (!IsUsable(dDateTime))
        return E_INVALIDARG;
    // The day comes from the unrounded date and only the time of day is rounded: 11:40 is tested
    // as 12:00 and so falls outside 08:00-12:00.
    const double day = std::floor(dDateTime);
    selected_ = day;
    *pvbIsWorkingTime =
        AsVariantBool(DayConversions::IsWorkingAt(workingTime_.DayRecord(Day(day)), ToWholeHour(dDateTime - day)));
    return S_OK;
}

} // namespace rux::model
