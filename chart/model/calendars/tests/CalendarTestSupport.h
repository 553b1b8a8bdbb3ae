#pragma once
// Calendars for the tests: the standard week of a new collection calendar
// (08:00-12:00 and 14:00-18:00, Monday to Friday) and dates of one week.

#include "chart/model/calendars/RuxCalendars.h"

#include <gtest/gtest.h>

namespace rux::model::tests {

// Monday 9 April 2007 and the days after it.
inline constexpr double Mon = 39181, Tue = Mon + 1, Wed = Mon + 2, Thu = Mon + 3, Fri = Mon + 4, Sat = Mon + 5,
                        Sun = Mon + 6, NextMon = Mon + 7;

inline constexpr double Hours(double hours)
{
    return hours / 24;
}

// A calendar with the standard week, made by a collection without an owner.
inline CComPtr<ICalendar> StandardCalendar()
{
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(calendars->Add(CComBSTR(L"Standard"), &calendar), S_OK);
    return calendar;
}

// A calendar without any working time, as a new calendar starts.
inline CComPtr<ICalendar> EmptyCalendar()
{
    CComPtr<RuxCalendar> calendar = MakeComObject<RuxCalendar>();
    return CComPtr<ICalendar>(calendar.p);
}

// Makes the date an exception of that type.
inline void SetDayType(ICalendar* calendar, double date, RuxWorkingDay type)
{
    ASSERT_EQ(calendar->SelectDate(date), S_OK);
    ASSERT_EQ(calendar->put_WorkingDay(type), S_OK);
}

} // namespace rux::model::tests
