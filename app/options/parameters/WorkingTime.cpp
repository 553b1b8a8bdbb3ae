/*
 * Converts between whole hours and days, as the page edits them, and the map's hours per day,
 * week, month and year. Reading divides by the hours of a day and writing multiplies by them, so
 * 8, 5 and 22 become 8, 40, 176 and 2112 and read back unchanged.
 */
#include "app/options/parameters/WorkingTime.h"

#include "common/text/DurationUnits.h"
#include "common/text/NewBstr.h"

#include <cerrno>
#include <climits>
#include <cwchar>

using rux::common::HoursPerUnit;
using rux::common::NewBstr;
using rux::common::ReadHoursPerUnit;

namespace rux::options {

namespace {

// A positive number of hours cut to a whole number; too large for an int reads as the largest.
int WholeHours(double hours)
{
    // The limit is tested first because converting a double too large for an int is undefined.
    return hours >= double(INT_MAX) ? INT_MAX : int(hours);
}

} // namespace

WorkingHours HoursOf(const WorkingTime& time)
{
    // Widened so that the products are not computed in int.
    const long long day = time.hoursInDay;
    const long long month = day * time.daysInMonth;
    return {double(day), double(time.daysInWeek * day), double(month), double(month * 12)};
}

WorkingTime ReadWorkingTime(IParametersMap* map)
{
    const HoursPerUnit hours = ReadHoursPerUnit(map);
    WorkingTime time;
    const int day = WholeHours(hours.daily);
    time.hoursInDay = day >= 1 ? day : WholeHours(HoursPerUnit().daily);
    // Both divisions drop the remainder: 7.5, 37.5 and 165 hours give a day of 7, then 37 / 7 = 5
    // and 165 / 7 = 23 days.
    time.daysInWeek = WholeHours(hours.weekly) / time.hoursInDay;
    time.daysInMonth = WholeHours(hours.monthly) / time.hoursInDay;
    return time;
}

void WriteWorkingTime(IParametersMap* map, const WorkingTime& time)
{
    if (map == nullptr)
        return;
    const WorkingHours hours = HoursOf(time);
    map->SetParameter(NewBstr(L"daily"), hours.daily);
    map->SetParameter(NewBstr(L"weekly"), hours.weekly);
    map->SetParameter(NewBstr(L"monthly"), hours.monthly);
    map->SetParameter(NewBstr(L"yearly"), hours.yearly);
}

int LeadingInteger(const std::wstring& text)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long number = std::wcstol(start, &end, 10);
    if (end == start)
        return 0;
    // A long can be wider than an int, so the bounds are checked before the cast.
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return int(number);
}

} // namespace rux::options
