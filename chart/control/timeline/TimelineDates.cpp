/*
 * Converts between OLE dates and calendar dates with integer day counts, and builds week, month
 * and year steps on top of that. DaysFromCivil and CivilOf are inverse to each other; both count
 * years from March so that the leap day falls at the end.
 */
#include "chart/control/timeline/TimelineDates.h"

#include <cmath>

namespace rux::control {

namespace TimelineDates {
namespace {

// Day serial of 30 December 1899 counted from 1 March of year 0 (days_from_civil).
long long DaysFromCivil(int year, int month, int day)
{
    // January and February belong to the year before. The result counts days from 1 January 1970,
    // so 30 December 1899 gives -25569.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // With March as month 0, the formula gives the days before each month: April is month 1 and
    // (153 + 2) / 5 is 31.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

const long long OleEpoch = DaysFromCivil(1899, 12, 30);

long long DaySerial(DATE date)
{
    return static_cast<long long>(std::floor(date));
}

} // namespace

double Midnight(DATE date)
{
    return std::floor(date);
}

CivilDate CivilOf(DATE date)
{
    // The shift moves the day count to 1 March of year 0. Date 0 becomes 693899, which the steps
    // below turn back into 30 December 1899.
    long long z = DaySerial(date) + OleEpoch + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilDate civil;
    civil.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    civil.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
    return civil;
}

DATE DateOf(int year, int month, int day)
{
    return static_cast<DATE>(DaysFromCivil(year, month, day) - OleEpoch);
}

int DaysInMonth(int year, int month)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[(month - 1) % 12];
}

int IsoDayOfWeek(DATE date)
{
    // 30 December 1899 was a Saturday.
    const long long fromMonday = (DaySerial(date) + 5) % 7;
    // The remainder is negative for dates before 25 December 1899, so 7 is added: date -6 gives
    // -1, then 6, then 7 for Sunday.
    return static_cast<int>(fromMonday < 0 ? fromMonday + 7 : fromMonday) + 1;
}

DATE WeekStartOf(DATE date)
{
    return Midnight(date) - (IsoDayOfWeek(date) - 1);
}

DATE MonthStartOf(DATE date)
{
    const CivilDate civil = CivilOf(date);
    return DateOf(civil.year, civil.month, 1);
}

DATE YearStartOf(DATE date)
{
    return DateOf(CivilOf(date).year, 1, 1);
}

DATE AddMonthsClamped(DATE date, int months)
{
    const CivilDate civil = CivilOf(date);
    const int monthIndex = civil.year * 12 + (civil.month - 1) + months;
    // Division rounds down for negative indexes too. Two months before 31 January 2023 is index
    // 24274, which is November 2022, and the day is cut to 30.
    const int year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int month = monthIndex - year * 12 + 1;
    const int day = civil.day < DaysInMonth(year, month) ? civil.day : DaysInMonth(year, month);
    return DateOf(year, month, day) + (date - Midnight(date));
}

WeekNumber WeekNumberOf(DATE date)
{
    const DATE day = Midnight(date);
    const CivilDate civil = CivilOf(day);
    const DATE newYear = DateOf(civil.year, 1, 1);
    const int weekday = IsoDayOfWeek(newYear);
    // Week 1 begins on the Monday of 1 January's week, or a week later when that day is a Friday,
    // Saturday or Sunday.
    const DATE weekOneStart = newYear - (weekday - 1) + (weekday >= 5 ? 7 : 0);
    WeekNumber number;
    number.week = static_cast<int>(std::floor((day - weekOneStart) / 7)) + 1;
    number.month = civil.month;
    number.year = civil.year;
    // Late December can belong to week 1 of the next year. Monday 30 December 2024 counts as week
    // 53, but a week later is week 2, so it becomes week 1 of 2025. The recursion ends there, as a
    // January date does not give 53.
    if (number.week == 53 && WeekNumberOf(day + 7).week == 2) {
        number.week = 1;
        number.month = 1;
        number.year = civil.year + 1;
    }
    return number;
}

} // namespace TimelineDates

} // namespace rux::control
