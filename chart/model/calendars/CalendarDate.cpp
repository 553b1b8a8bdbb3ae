/*
 * Maps OLE dates onto the whole days and whole hours that the calendars count in. Split casts to
 * an integer day without a range check of its own, so a date has to pass IsUsable first.
 */
#include "chart/model/calendars/CalendarDate.h"

#include "common/text/DurationUnits.h"

#include <cmath>
#include <limits>

using rux::common::RoundToWholeHours;

namespace rux::model {

namespace CalendarDate {

namespace {

constexpr double MidnightTolerance = 1e-7;

} // namespace

bool IsUsable(double date)
{
    // The upper bound is inclusive because midnight after the last day is that day's exclusive
    // end.
    return std::isfinite(date) && date >= double(FirstDay) && date <= double(LastDay + 1);
}

DayAndTime Split(double date)
{
    double day = std::floor(date);
    double time = date - day;
    if (time < MidnightTolerance) {
        time = 0;
    } else if (time > 1 - MidnightTolerance) {
        // A date of 5.99999999 comes out as day 6 with time 0.
        day += 1;
        time = 0;
    }
    return {Day(day), time};
}

double ToWholeHour(double date)
{
    RoundToWholeHours(date);
    return date;
}

std::int64_t WholeHours(double span)
{
    // Held within the integer range; no number at all counts as below zero.
    const double hours = std::floor(span * 24 + 0.5);
    // The negated comparison also catches NaN, which fails every ordered comparison.
    if (!(hours > -9.2e18))
        return std::numeric_limits<std::int64_t>::min();
    if (hours >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(hours);
}

} // namespace CalendarDate

} // namespace rux::model
