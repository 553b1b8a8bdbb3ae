#include "chart/model/calendars/TaskDateMath.h"

namespace rux::model {

DATE EndDateFromStart(ICalendar* calendar, DATE start, double duration)
{
    DATE end = start;
    calendar->GetEndDateFromDuration(start, duration, &end);
    if (HasTimePart(end))
        return end;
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

} // namespace rux::model
