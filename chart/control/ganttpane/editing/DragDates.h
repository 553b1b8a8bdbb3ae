#pragma once
// Dates chosen by dragging a bar: snapping to the timeline's subperiod and the
// turn of a day cell's fraction back into working hours.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::control {

namespace DragDates {

// hoursPerDay is the working day of a day cell; values below 1 count as 8.
DATE SnapDate(DATE date, bool fine, RuxTimelineSubperiodType subperiod, double hoursPerDay);

// The stored form of a dropped date: in day cells the fraction is working
// time; in an hour view the calendar's working hours of that clock time, or
// the next midnight when the calendar has none (calendar may be null).
DATE ToStoredDate(DATE date, RuxTimelineSubperiodType subperiod, double hoursPerDay, ICalendar* calendar);

double UsableHoursPerDay(double hoursPerDay);

} // namespace DragDates

} // namespace rux::control
