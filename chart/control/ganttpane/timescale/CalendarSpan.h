#pragma once
// Whole calendar differences between two dates, and the timeline period that
// shows a date range in one screen.

#include "chart/control/ganttpane/timescale/ZoomTable.h"

namespace rux::control {

struct CalendarSpan {
    LONG years = 0;
    LONG months = 0;
    LONG days = 0;
};

// Years, months and days from a to b by calendar fields, borrowing the days of
// a's month; false (span untouched) when b is before a.
bool DateDifferenceYmd(DATE a, DATE b, CalendarSpan& span);

// The period that fits [lo, hi]: years past half a year, months past two
// weeks, else whole weeks; a started unit counts as one more.
ZoomRow FittingPeriod(const CalendarSpan& span);

} // namespace rux::control
