#pragma once
// Whole-day arithmetic of the timeline on OLE dates (days since 30 December
// 1899, the fraction being the time of day) in the Gregorian calendar.

#include "platform/base/WinTypes.h"

namespace rux::control {

struct CivilDate {
    int year = 1899;
    int month = 12; // 1 January .. 12 December
    int day = 30;
};

// The week a date falls in, as the week labels number it.
struct WeekNumber {
    int week = 1;
    int month = 1;
    int year = 1900;
};

namespace TimelineDates {

// Midnight of the date's day.
double Midnight(DATE date);
CivilDate CivilOf(DATE date);
DATE DateOf(int year, int month, int day);
int DaysInMonth(int year, int month);
// 1 Monday .. 7 Sunday.
int IsoDayOfWeek(DATE date);
// The Monday of the date's week, at midnight.
DATE WeekStartOf(DATE date);
DATE MonthStartOf(DATE date);
DATE YearStartOf(DATE date);
// The same day `months` months later (earlier when negative), clamped to the target month's length; keeps the time.
DATE AddMonthsClamped(DATE date, int months);
WeekNumber WeekNumberOf(DATE date);

} // namespace TimelineDates

} // namespace rux::control
