#pragma once
// Working-time arithmetic of task dates over a calendar. An end date at
// midnight stands for the whole of that day. Calendar results are used as
// they come: the calendars bound their own walks.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <cmath>

namespace rux::model {

// True when the date carries a time of day. Inline, as the next one: the date
// rules ask both several times for every task they move.
inline bool HasTimePart(DATE date) noexcept
{
    return date != std::floor(date);
}
// The moment the end date stands for: the next midnight for a whole date, else the date.
inline DATE ExclusiveEndDate(DATE end) noexcept
{
    return HasTimePart(end) ? end : end + 1;
}
// The end of a span of working time from start; a working day ending at midnight is stored as that day.
DATE EndDateFromStart(ICalendar* calendar, DATE start, double duration);
// The start of a span of working time that ends at end.
DATE StartDateFromEnd(ICalendar* calendar, DATE end, double duration);
DATE FirstWorkingDay(ICalendar* calendar, DATE date);
// True when the date's time of day is at or past the end of its day's working time (any time of a
// day without working time).
bool PastDaysWork(ICalendar* calendar, DATE date);
// Where a task starts at the date: the first day with working time on or after it, keeping the time of
// day, or the next working day when that time is at or past the end of the day's working time (a native
// start counts the working time of its day before it, which cannot be all of it).
DATE WorkingStart(ICalendar* calendar, DATE date);
DATE LastWorkingDay(ICalendar* calendar, DATE date);
double DurationBetween(ICalendar* calendar, DATE start, DATE end);
// The moment a task must end by to meet a finish-side bound, an end date: the
// bound itself when it has a time of day within the day's working time, else
// the end of the last working day up to and including the bound's day (a time
// past the day's work, of another calendar, asks no more than the whole day).
DATE EndMomentFor(ICalendar* calendar, DATE bound);
// The end date that ends at the moment: a midnight stands for the day before.
DATE EndDateAt(DATE moment);

} // namespace rux::model
