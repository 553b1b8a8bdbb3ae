/*
 * Converts between the moments a calendar computes and the end dates tasks store, where a midnight
 * end means the day before. The wrappers preset a local value, let the calendar overwrite it and
 * return it without looking at the HRESULT. WorkingStart and EndMomentFor combine these wrappers
 * with PastDaysWork.
 */
#include "chart/model/calendars/TaskDateMath.h"

#include <cmath>

namespace rux::model {

DATE EndDateFromStart(ICalendar* calendar, DATE start, double duration)
{
    DATE end = start;
    calendar->GetEndDateFromDuration(start, duration, &end);
    if (HasTimePart(end))
        return end;
    // No work from Monday midnight ends on Monday; the step back below would give Sunday, before
    // the start.
    if (end - 1 < start && duration == 0)
        return end;
    return end - 1;
}

DATE StartDateFromEnd(ICalendar* calendar, DATE end, double duration)
{
    DATE start = end;
    calendar->GetStartDateFromDuration(end, duration, &start);
    return start;
}

DATE FirstWorkingDay(ICalendar* calendar, DATE date)
{
    calendar->get_FirstWorkingDay(&date);
    return date;
}

bool PastDaysWork(ICalendar* calendar, DATE date)
{
    // On an 8-hour day, 7.6 hours rounds to 8 and is already past the work.
    const DATE day = std::floor(date);
    double dayHours = 0;
    calendar->GetWorkTimePerDay(day, &dayHours);
    // Compared in whole hours, as the calendar counts.
    return std::floor((date - day) * 24 + 0.5) >= std::floor(dayHours * 24 + 0.5);
}

DATE WorkingStart(ICalendar* calendar, DATE date)
{
    const DATE start = FirstWorkingDay(calendar, date);
    if (!HasTimePart(start) || !PastDaysWork(calendar, start))
        return start;
    return FirstWorkingDay(calendar, std::floor(start) + 1);
}

DATE LastWorkingDay(ICalendar* calendar, DATE date)
{
    calendar->get_LastWorkingDay(&date);
    return date;
}

double DurationBetween(ICalendar* calendar, DATE start, DATE end)
{
    double duration = 0;
    calendar->GetDurationFromStartEndDate(start, end, &duration);
    return duration;
}

DATE EndMomentFor(ICalendar* calendar, DATE bound)
{
    // For a whole Saturday the walk starts at Sunday 00:00 and, when Friday works, gives Saturday
    // 00:00, Friday's end.
    return HasTimePart(bound) && !PastDaysWork(calendar, bound) ? bound
                                                                : LastWorkingDay(calendar, std::floor(bound) + 1);
}

DATE EndDateAt(DATE moment)
{
    return HasTimePart(moment) ? moment : moment - 1;
}

} // namespace rux::model
