/*
 * Splits the distance between two dates into years, months and days, then picks a timeline period
 * long enough to show it. The span from the first step feeds the second, which relies on its
 * fields being non-negative.
 */
#include "chart/control/ganttpane/timescale/CalendarSpan.h"

#include "platform/oleaut/text/OleDate.h"

namespace rux::control {

namespace {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

LONG DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

bool DateDifferenceYmd(DATE a, DATE b, CalendarSpan& span)
{
    SYSTEMTIME from{}, to{};
    if (b < a || !VariantTimeToSystemTime(a, &from) || !VariantTimeToSystemTime(b, &to))
        return false;
    LONG years = to.wYear - from.wYear;
    LONG months = to.wMonth - from.wMonth;
    if (months < 0) {
        --years;
        months += 12;
    }
    LONG days = to.wDay - from.wDay;
    // 31 January to 1 March gives 2 months and -30 days; borrowing January's 31 days makes it 1
    // month and 1 day.
    if (days < 0) {
        --months;
        days += DaysInMonth(from.wYear, from.wMonth);
        if (months < 0) {
            months = 11;
            --years;
        }
    }
    span = {years, months, days};
    return true;
}

ZoomRow FittingPeriod(const CalendarSpan& span)
{
    if (span.years > 0 || span.months > 6 || (span.months == 6 && span.days > 0)) {
        const bool started = span.months > 0 || span.days > 0;
        return {ptYear, span.years + (started ? 1 : 0)};
    }
    if (span.months > 0 || span.days > 14)
        return {ptMonth, span.months + (span.days > 0 ? 1 : 0)};
    // Rounds up to whole weeks: 8 days give 2, while an empty span gives 0.
    return {ptWeek, (span.days + 6) / 7};
}

} // namespace rux::control
