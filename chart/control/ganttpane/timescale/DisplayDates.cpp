/*
 * Turns stored dates into the positions where bars begin and end. Hour views replace the time of
 * day with the calendar's working hours, while other views stretch the worked fraction over the
 * full day cell.
 */
#include "chart/control/ganttpane/timescale/DisplayDates.h"

#include <cmath>

namespace rux::control {

namespace DisplayDates {

namespace {

bool HasTimeOfDay(DATE date)
{
    return date != std::floor(date);
}

DATE DayFractionToCell(ICalendar* calendar, DATE date)
{
    const DATE day = std::floor(date);
    if (date == day)
        return day;
    double working = 0;
    // The day must be selected first, since get_DurationDay takes no date. With a duration of 0.5,
    // 10.25 becomes 10.5; without a positive duration the fraction is dropped.
    if (calendar) {
        calendar->SelectDate(day);
        calendar->get_DurationDay(&working);
    }
    return working > 0 ? day + (date - day) / working : day;
}

} // namespace

DATE StartToDisplay(ICalendar* calendar, DATE date, RuxTimelineSubperiodType subperiod)
{
    if (subperiod != stHour)
        return DayFractionToCell(calendar, date);
    double time = 0;
    if (calendar)
        calendar->GetBeginWorkingTime(date, &time);
    return std::floor(date) + time;
}

DATE EndToDisplay(ICalendar* calendar, DATE date, RuxTimelineSubperiodType subperiod)
{
    if (subperiod != stHour)
        return HasTimeOfDay(date) ? DayFractionToCell(calendar, date) : date;
    // An exclusive end of 11.0 belongs to day 10, so that day's closing time is used.
    if (!HasTimeOfDay(date))
        date -= 1;
    double time = 1;
    if (calendar)
        calendar->GetEndWorkingTime(date, &time);
    return std::floor(date) + time;
}

} // namespace DisplayDates

} // namespace rux::control
