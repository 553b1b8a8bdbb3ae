#pragma once
// Stored task dates count working time in their day fraction; the chart shows
// them either at clock times (hour views) or with a working day filling its
// whole day cell (every other view).

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::control {

namespace DisplayDates {

DATE StartToDisplay(ICalendar* calendar, DATE date, RuxTimelineSubperiodType subperiod);
// date is the exclusive end (a whole-day end already moved to the next midnight).
DATE EndToDisplay(ICalendar* calendar, DATE date, RuxTimelineSubperiodType subperiod);

} // namespace DisplayDates

} // namespace rux::control
