#pragma once
// The texts of a day's working periods as the calendar page shows and reads
// them, the mark the month calendar draws a day with, and the calendars' names.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <optional>
#include <string>
#include <vector>

namespace rux::calendarpage {

// A text of the form "HH:MM" as a fraction of a day, "24:00" the end of the
// day (1.0). None for a text that is not a whole time of that form.
std::optional<double> ParsePeriodText(const std::wstring& text);
// A time of that form on the hour: the only times a calendar keeps.
bool IsWholeHourText(const std::wstring& text);
// "00:00" for a start of exactly 0, else the time as "%H:%M".
std::wstring PeriodStartText(double time);
// "24:00" for an end of exactly 1.0, else the time as "%H:%M".
std::wstring PeriodEndText(double time);

// The names of the chart's calendars in collection order; empty for none.
std::vector<std::wstring> CalendarNames(IGanttChartControl* chart);

// How the month calendar draws a day of the calendar: 2 not worked, 3 a day
// with periods of its own, 1 a template day without working time, 0 otherwise.
// Selects the day on the calendar.
int DayMark(ICalendar& calendar, DATE day);

} // namespace rux::calendarpage
