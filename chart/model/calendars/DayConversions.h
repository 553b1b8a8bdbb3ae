#pragma once
// Conversions within one day between clock times and working time, on the
// day's record. Times are fractions of a day. A non-working day (exception of
// type wdNotWorking) has no working time whatever its intervals say.

#include "chart/model/calendars/CalendarDay.h"

#include "platform/base/HResult.h"

namespace rux::model {

namespace DayConversions {

// Whether the (hour-rounded) time lies inside a working interval.
bool IsWorkingAt(const CalendarDay& day, double time);

// Working time before the clock time; S_FALSE with 0 when the time lies after
// the day's last interval or the day does not work.
HRESULT WorkingTimeBefore(const CalendarDay& day, double time, double* workingTime);

// The clock time at which the given working time of the day is used up (the
// end of an interval when it ends exactly there); 0 stands for all of the
// day's working time. E_INVALIDARG for more working time than the day has or
// a day that does not work.
HRESULT EndClockTime(const CalendarDay& day, double workingTime, double* clockTime);

// The clock time at which work resumes after the given working time (the
// start of the next interval when it ends exactly at an interval's end);
// S_FALSE with 0 when no working time is left that day.
HRESULT BeginClockTime(const CalendarDay& day, double workingTime, double* clockTime);

// The working time before a clock time at which a task starts (startOfWork)
// or ends. A time in a gap between intervals counts as the end of the earlier
// interval, so a start never moves back into working time and an end never
// before the work done. E_INVALIDARG for a day without working time, a time
// before its first interval (an end also at that very start) or after its last.
HRESULT WorkingTimeAtClockTime(const CalendarDay& day, double time, bool startOfWork, double* workingTime);

} // namespace DayConversions

} // namespace rux::model
