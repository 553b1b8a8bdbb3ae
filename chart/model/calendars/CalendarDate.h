#pragma once
// Dates as the calendar arithmetic takes them: OLE dates on a straight line of
// days, within the range OLE dates hold (100-01-01 to 9999-12-31).

#include "chart/model/calendars/WorkingTimeTable.h"

namespace rux::model {

namespace CalendarDate {

using Day = WorkingTimeTable::Day;

inline constexpr Day FirstDay = -657434; // 100-01-01
inline constexpr Day LastDay = 2958465;  // 9999-12-31

struct DayAndTime {
    Day day;
    double time; // fraction of the day, 0 <= time < 1
};

// A finite date from the first day up to the end of the last.
bool IsUsable(double date);

// The day and the time of day; a time within a hair of midnight counts as
// midnight, so floating-point noise never turns midnight into the previous
// day's 24:00 or into a time just after midnight.
DayAndTime Split(double date);

// Rounded half up to the nearest whole hour.
double ToWholeHour(double date);

// Whole hours of a time or span, half up; held within the 64-bit range, the
// least value for a span that is no number.
std::int64_t WholeHours(double span);

} // namespace CalendarDate

} // namespace rux::model
