// The date arithmetic of RuxCalendar: walks over working days, durations
// between native dates, and conversions between native and clock dates.

#include "chart/model/calendars/RuxCalendar.h"

#include "chart/model/calendars/CalendarDate.h"
#include "chart/model/calendars/DayConversions.h"

#include <algorithm>
#include <cmath>

namespace rux::model {

using namespace CalendarDate;

HRESULT RuxCalendar::get_FirstWorkingDay(DATE* pdtDate)
{
    if (pdtDate == nullptr)
        return E_POINTER;
    if (!IsUsable(*pdtDate))
        return E_INVALIDARG;
    const Day first = Day(std::floor(ToWholeHour(*pdtDate)));
    const auto found = workingTime_.FindForward(first, 1, LastDay + 1);
    if (!found)
        return E_FAIL;
    // The date keeps its time of day.
    *pdtDate += double(found->day - first);
    selected_ = ToWholeHour(*pdtDate);
    return S_OK;
}

HRESULT RuxCalendar::get_LastWorkingDay(DATE* pdtDate)
{
    if (pdtDate == nullptr)
        return E_POINTER;
    if (!IsUsable(*pdtDate))
        return E_INVALIDARG;
    const Day end = Day(std::floor(ToWholeHour(*pdtDate)));
    const auto found = workingTime_.FindBackward(end, 1, FirstDay);
    if (!found)
        return E_FAIL;
    selected_ = ToWholeHour(*pdtDate + double(found->day - end));
    // The exclusive end of that working day.
    *pdtDate += double(found->day + 1 - end);
    return S_OK;
}

namespace {

// The day of a date at midnight exactly within the usable range; false for any other date (no number
// included), which takes the general path.
bool WholeUsableDay(double date, Day& day)
{
    if (!(date >= double(FirstDay) && date <= double(LastDay + 1)))
        return false;
    day = Day(date);
    return double(day) == date;
}

} // namespace

// A native date counts the working time of its day before it, which is never more than the day has: a
// time of day past it (a date of another calendar, a summary's date taken from a subtask) stands for the
// end of the day's work, so that no span comes out negative or walks past days that are not worked.
double RuxCalendar::WorkedBefore(const DayAndTime& date) const
{
    return std::min(date.time, double(workingTime_.DayHours(date.day)) / 24.0);
}

HRESULT RuxCalendar::GetDurationFromStartEndDate(DATE fStartDate, DATE fEndDate, DOUBLE* pfDuration)
{
    if (pfDuration == nullptr)
        return E_POINTER;
    // Whole days in a calendar without exceptions: what a task's cost asks for each assignment. The
    // working hours come from the week alone and are whole already, so neither the times of day nor the
    // rounding below change them.
    if (Day first = 0, last = 0;
        workingTime_.Exceptions().empty() && WholeUsableDay(fStartDate, first) && WholeUsableDay(fEndDate, last)) {
        // An end at midnight counts that whole day.
        const Day end = last + 1;
        if (end > first)
            selected_ = double(last);
        *pfDuration = double(workingTime_.HoursBetween(first, end)) / 24.0;
        return S_OK;
    }
    if (!IsUsable(fStartDate) || !IsUsable(fEndDate))
        return E_INVALIDARG;
    const DayAndTime start = Split(fStartDate);
    DayAndTime end = Split(fEndDate);
    // An end at midnight counts that whole day.
    if (end.time == 0)
        end.day += 1;
    const std::int64_t hours = workingTime_.HoursBetween(start.day, end.day);
    if (end.day > start.day)
        selected_ = double(end.day - 1);
    *pfDuration = ToWholeHour(hours / 24.0 - WorkedBefore(start) + WorkedBefore(end));
    return S_OK;
}

HRESULT RuxCalendar::GetEndDateFromDuration(DATE fStartDate, DOUBLE fDuration, DATE* pfEndDate)
{
    if (pfEndDate == nullptr)
        return E_POINTER;
    if (!IsUsable(fStartDate) || !std::isfinite(fDuration) || WholeHours(fDuration) < 0)
        return E_INVALIDARG;
    const DayAndTime start = Split(fStartDate);
    // The working time of the start day before the start counts as part of the walk.
    const std::int64_t hours = WholeHours(fDuration + WorkedBefore(start));
    if (hours <= 0) {
        *pfEndDate = double(start.day);
        return S_OK;
    }
    const auto found = workingTime_.FindForward(start.day, hours, LastDay + 1);
    if (!found)
        return E_FAIL;
    // Work that uses up its last day ends at the next midnight.
    if (found->hoursTaken == workingTime_.DayHours(found->day))
        *pfEndDate = double(found->day + 1);
    else
        *pfEndDate = ToWholeHour(double(found->day) + found->hoursTaken / 24.0);
    return S_OK;
}

HRESULT RuxCalendar::GetStartDateFromDuration(DATE fEndDate, DOUBLE fDuration, DATE* pfStartDate)
{
    if (pfStartDate == nullptr)
        return E_POINTER;
    if (!IsUsable(fEndDate) || !std::isfinite(fDuration) || WholeHours(fDuration) < 0)
        return E_INVALIDARG;
    const DayAndTime end = Split(ToWholeHour(fEndDate));
    // The end day's working time up to the end: all of it for an end at midnight.
    const std::int64_t endDayHours = end.time == 0 ? workingTime_.DayHours(end.day) : WholeHours(WorkedBefore(end));
    const std::int64_t hours = WholeHours(fDuration) - endDayHours;
    if (hours <= 0) {
        *pfStartDate = ToWholeHour(double(end.day) - hours / 24.0);
        return S_OK;
    }
    const auto found = workingTime_.FindBackward(end.day, hours, FirstDay);
    if (!found)
        return E_FAIL;
    const std::int64_t before = workingTime_.DayHours(found->day) - found->hoursTaken;
    *pfStartDate = ToWholeHour(double(found->day) + before / 24.0);
    return S_OK;
}

HRESULT RuxCalendar::GetHoursFromDateTime(DATE fDate, DOUBLE* pdTime)
{
    if (pdTime == nullptr)
        return E_POINTER;
    *pdTime = 0;
    if (!IsUsable(fDate))
        return E_INVALIDARG;
    const double day = std::floor(fDate);
    selected_ = day;
    return DayConversions::WorkingTimeBefore(workingTime_.DayRecord(Day(day)), fDate - day, pdTime);
}

HRESULT RuxCalendar::GetEndWorkingTime(DATE dEndDate, DOUBLE* pdTime)
{
    if (pdTime == nullptr)
        return E_POINTER;
    if (!IsUsable(dEndDate))
        return E_INVALIDARG;
    const DayAndTime end = Split(dEndDate);
    selected_ = double(end.day);
    return DayConversions::EndClockTime(workingTime_.DayRecord(end.day), ToWholeHour(end.time), pdTime);
}

HRESULT RuxCalendar::GetBeginWorkingTime(DATE dStartDate, DOUBLE* pdTime)
{
    if (pdTime == nullptr)
        return E_POINTER;
    *pdTime = 0;
    if (!IsUsable(dStartDate))
        return E_INVALIDARG;
    const DayAndTime start = Split(dStartDate);
    selected_ = double(start.day);
    return DayConversions::BeginClockTime(workingTime_.DayRecord(start.day), start.time, pdTime);
}

HRESULT RuxCalendar::GetRealStartDateFromNativeStartDate(DATE dtNativeStartDate, DATE* pdtRealStartDate)
{
    if (pdtRealStartDate == nullptr)
        return E_POINTER;
    *pdtRealStartDate = 0;
    double time = 0;
    const HRESULT hr = GetBeginWorkingTime(dtNativeStartDate, &time);
    if (hr == S_OK)
        *pdtRealStartDate = double(Split(dtNativeStartDate).day) + time;
    return hr;
}

HRESULT RuxCalendar::GetRealEndDateFromNativeEndDate(DATE dtNativeEndDate, DATE* pdtRealEndDate)
{
    if (pdtRealEndDate == nullptr)
        return E_POINTER;
    *pdtRealEndDate = 0;
    double time = 0;
    const HRESULT hr = GetEndWorkingTime(dtNativeEndDate, &time);
    if (hr == S_OK)
        *pdtRealEndDate = double(Split(dtNativeEndDate).day) + time;
    return hr;
}

HRESULT RuxCalendar::ConvertRealToNative(DATE real, DATE* native, bool startOfWork)
{
    if (native == nullptr)
        return E_POINTER;
    if (!IsUsable(real))
        return E_INVALIDARG;
    const DayAndTime clock = Split(real);
    selected_ = double(clock.day);
    *native = 0;
    double workingTime = 0;
    const HRESULT hr = DayConversions::WorkingTimeAtClockTime(workingTime_.DayRecord(clock.day), clock.time,
                                                              startOfWork, &workingTime);
    if (hr == S_OK)
        *native = ToWholeHour(double(clock.day) + workingTime);
    return hr;
}

HRESULT RuxCalendar::GetNativeStartDateFromRealStartDate(DATE dtRealStartDate, DATE* pdtNativeStartDate)
{
    return ConvertRealToNative(dtRealStartDate, pdtNativeStartDate, true);
}

HRESULT RuxCalendar::GetNativeEndDateFromRealEndDate(DATE dtRealEndDate, DATE* pdtNativeEndDate)
{
    return ConvertRealToNative(dtRealEndDate, pdtNativeEndDate, false);
}

} // namespace rux::model
