// The template week, the selected date and date exceptions of a calendar.

#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include "chart/model/calendars/RuxCalendar.h"

#include <cmath>
#include <utility>

namespace rux::model::tests {
namespace {

// Checks how one calendar turns its weekly hour grid, its selected date and its date exceptions
// into working time. The tests take a calendar from the support header, change it through the
// interface and read days back, often through DurationOf, which selects the date before asking for
// its duration. That selection stays on the calendar and decides which day later interval and
// WorkingDay calls act on, so the order of calls matters. Times are fractions of a day, and the
// later tests follow them into the date arithmetic, where a native date counts worked hours from
// midnight and a real date gives the clock time.
double DurationOf(ICalendar* calendar, double date)
{
    // No day can last -1, so a getter that writes nothing is not mistaken for a day off, which
    // reports 0.
    double duration = -1;
    EXPECT_EQ(calendar->SelectDate(date), S_OK);
    EXPECT_EQ(calendar->get_DurationDay(&duration), S_OK);
    return duration;
}

TEST(CalendarDaysTest, TheStandardWeekWorksMondayToFriday)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // Day 0 is Monday and hour 8 stands for 08:00 to 09:00. Hour 12 is thus the first of the
    // midday break and hour 17 the last before work ends at 18:00.
    const struct {
        LONG day, hour;
        VARIANT_BOOL working;
    } hours[] = {{0, 8, VARIANT_TRUE},  {0, 12, VARIANT_FALSE}, {0, 17, VARIANT_TRUE},
                 {4, 14, VARIANT_TRUE}, {5, 10, VARIANT_FALSE}, {6, 9, VARIANT_FALSE}};
    for (const auto& row : hours) {
        // 5 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a value left unwritten fails
        // either comparison.
        VARIANT_BOOL working = 5;
        EXPECT_EQ(calendar->GetHourInTemplateWeek(row.day, row.hour, &working), S_OK);
        EXPECT_EQ(working, row.working) << row.day << " " << row.hour;
    }
    EXPECT_EQ(DurationOf(calendar, Mon), Hours(8));
    EXPECT_EQ(DurationOf(calendar, Fri), Hours(8));
    EXPECT_EQ(DurationOf(calendar, Sat), 0);
    EXPECT_EQ(DurationOf(calendar, Sun), 0);

    double from = -1, to = -1;
    calendar->SelectDate(Tue);
    // Intervals count from 0, so index 1 is the afternoon one.
    EXPECT_EQ(calendar->get_TimeFrom(1, &from), S_OK);
    EXPECT_EQ(calendar->get_TimeTo(1, &to), S_OK);
    EXPECT_DOUBLE_EQ(from, Hours(14));
    EXPECT_DOUBLE_EQ(to, Hours(18));

    VARIANT_BOOL working = 0;
    // Each pair lies one step outside a bound: days run from 0 to 6 and hours from 0 to 23.
    for (auto [day, hour] : {std::pair{7, 0}, {-1, 0}, {0, 24}, {0, -1}})
        EXPECT_EQ(calendar->GetHourInTemplateWeek(day, hour, &working), E_INVALIDARG);
    EXPECT_EQ(calendar->SetHourInTemplateWeek(0, 24, VARIANT_TRUE), E_INVALIDARG);
    // A day shows three intervals, 0 to 2, so 3 is the first index refused.
    EXPECT_EQ(calendar->get_TimeFrom(3, &from), E_INVALIDARG);
    EXPECT_EQ(calendar->get_DurationDay(nullptr), E_POINTER);
}

TEST(CalendarDaysTest, OnlyExactlyTrueMarksAnHourWorking)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // VARIANT_TRUE is -1, so a plain 1 is accepted without an error but leaves the hour free.
    EXPECT_EQ(calendar->SetHourInTemplateWeek(5, 9, 1), S_OK);
    EXPECT_EQ(DurationOf(calendar, Sat), 0);
    EXPECT_EQ(calendar->SetHourInTemplateWeek(5, 9, VARIANT_TRUE), S_OK);
    EXPECT_EQ(DurationOf(calendar, Sat), Hours(1));
    EXPECT_EQ(calendar->SetHourInTemplateWeek(0, 8, 0), S_OK);
    EXPECT_EQ(DurationOf(calendar, Mon), Hours(7));
}

TEST(CalendarDaysTest, SelectionRoundsToTheNearestHour)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    // Half an hour before midnight on Sunday already selects Monday.
    EXPECT_EQ(DurationOf(calendar, Sun + Hours(23.49)), 0);
    // 23.5 rounds up to 24, which is midnight of the next Monday with its eight hours; 23.49
    // rounds down to 23:00 on the free Sunday.
    EXPECT_EQ(DurationOf(calendar, Sun + Hours(23.5)), Hours(8));
    EXPECT_EQ(calendar->SelectDate(std::nan("")), E_INVALIDARG);
    EXPECT_EQ(calendar->SelectDate(1e12), E_INVALIDARG);
}

TEST(CalendarDaysTest, ExceptionsChangeOneDayOfTheWeek)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    SetDayType(calendar, Mon, wdNotWorking);
    EXPECT_EQ(DurationOf(calendar, Mon), 0);
    // The exception belongs to one date, so the same weekday a week later keeps the template's
    // hours.
    EXPECT_EQ(DurationOf(calendar, NextMon), Hours(8));
    for (double hour = 0; hour < 24; ++hour) {
        VARIANT_BOOL working = VARIANT_TRUE;
        calendar->IsWorkingTime(Mon + Hours(hour), &working);
        EXPECT_EQ(working, VARIANT_FALSE) << hour;
    }
    double time = -1;
    // DurationOf moved the selection to the next Monday, so this Monday is selected again before
    // its intervals are read. Interval 0 then gives 0 and not the template's 08:00.
    calendar->SelectDate(Mon);
    EXPECT_EQ(calendar->get_TimeFrom(0, &time), S_OK);
    EXPECT_EQ(time, 0);

    // wdDefault takes the exception away, and the day follows the template week again.
    SetDayType(calendar, Mon, wdDefault);
    EXPECT_EQ(DurationOf(calendar, Mon), Hours(8));
    RuxWorkingDay type = wdNotWorking;
    EXPECT_EQ(calendar->get_WorkingDay(&type), S_OK);
    EXPECT_EQ(type, wdDefault);
}

TEST(CalendarDaysTest, OtherHoursOnADaySetThroughItsIntervals)
{
    CComPtr<ICalendar> calendar = StandardCalendar();
    calendar->SelectDate(Sat);
    EXPECT_EQ(calendar->put_TimeFrom(0, Hours(9)), E_UNEXPECTED); // the week changes only through its grid
    EXPECT_EQ(calendar->put_TimeTo(0, Hours(9)), E_UNEXPECTED);

    // wdNotDefault gives the date intervals of its own, which start empty. Only from here on are
    // the interval setters accepted.
    SetDayType(calendar, Sat, wdNotDefault);
    EXPECT_EQ(DurationOf(calendar, Sat), 0);
    EXPECT_EQ(calendar->put_TimeFrom(0, Hours(9)), S_OK);
    double to = -1;
    calendar->get_TimeTo(0, &to);
    EXPECT_DOUBLE_EQ(to, Hours(10)); // an end not after the start moves to an hour later
    EXPECT_EQ(calendar->put_TimeTo(0, Hours(12)), S_OK);
    EXPECT_EQ(calendar->put_TimeFrom(1, Hours(10)), E_INVALIDARG); // before interval 0 ends
    // Touching the previous end is refused as well: interval 0 ends at 12:00, so interval 1 must
    // start later.
    EXPECT_EQ(calendar->put_TimeFrom(1, Hours(12)), E_INVALIDARG);
    EXPECT_EQ(calendar->put_TimeFrom(1, Hours(13)), S_OK);
    EXPECT_EQ(calendar->put_TimeTo(1, Hours(13)), E_INVALIDARG); // not after its start
    EXPECT_EQ(calendar->put_TimeTo(1, Hours(15)), S_OK);
    // 09:00 to 12:00 gives three hours and 13:00 to 15:00 two.
    EXPECT_EQ(DurationOf(calendar, Sat), Hours(5));

    // A start must lie before 24:00, while an end may be exactly 24:00, as the 1.0 further down
    // shows. NaN and huge values must be refused too.
    const struct {
        bool from;
        double time;
    } refused[] = {{true, Hours(-1)},    {true, Hours(24)}, {false, Hours(25)}, {false, Hours(-1)},
                   {true, std::nan("")}, {true, 1e300},     {false, -1e300}};
    for (const auto& row : refused) {
        const HRESULT hr = row.from ? calendar->put_TimeFrom(2, row.time) : calendar->put_TimeTo(2, row.time);
        EXPECT_EQ(hr, E_INVALIDARG) << row.from << " " << row.time * 24;
    }
    EXPECT_EQ(calendar->put_TimeFrom(3, Hours(16)), E_INVALIDARG);
    EXPECT_EQ(calendar->put_TimeFrom(2, Hours(20)), S_OK);
    EXPECT_EQ(calendar->put_TimeTo(2, 1.0), S_OK); // 24:00
    // 20:00 to 24:00 adds four hours to the five from before.
    EXPECT_EQ(DurationOf(calendar, Sat), Hours(9));

    // Work on that Saturday counts in the date arithmetic; the real end of its
    // first hour of afternoon work is 14:00.
    double end = 0;
    // Friday supplies 8 of the 12 hours and Saturday the other 4. The result is Saturday plus four
    // worked hours, not 04:00 by the clock: three of them fill 09:00 to 12:00 and the fourth runs
    // from 13:00 to 14:00.
    EXPECT_EQ(calendar->GetEndDateFromDuration(Fri, Hours(12), &end), S_OK);
    EXPECT_NEAR(end, Sat + Hours(4), 1e-9);
    double real = 0;
    EXPECT_EQ(calendar->GetRealEndDateFromNativeEndDate(Sat + Hours(4), &real), S_OK);
    EXPECT_NEAR(real, Sat + Hours(14), 1e-9);
}

TEST(CalendarDaysTest, AWeekdayKeepsEveryRunOfItsHourGrid)
{
    CComPtr<ICalendar> calendar = EmptyCalendar();
    // Hours 9 and 10 touch and make one run, so the runs are 0-1, 2-3, 4-5, 6-7 and 9-11.
    for (LONG hour : {0, 2, 4, 6, 9, 10})
        calendar->SetHourInTemplateWeek(0, hour, VARIANT_TRUE);
    // Five runs: the three slots show the first three, the day counts all six hours.
    EXPECT_EQ(DurationOf(calendar, Mon), Hours(6));
    double from = -1;
    calendar->get_TimeFrom(2, &from);
    EXPECT_DOUBLE_EQ(from, Hours(4));

    double end = 0, real = 0, native = 0;
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, Hours(5), &end), S_OK);
    EXPECT_NEAR(end, Mon + Hours(5), 1e-9);
    // The fifth worked hour is 09:00 to 10:00. It lies in the fifth run, so the conversion needs
    // more than the three visible slots.
    EXPECT_EQ(calendar->GetRealEndDateFromNativeEndDate(end, &real), S_OK);
    EXPECT_NEAR(real, Mon + Hours(10), 1e-9);
    // Four hours, 0, 2, 4 and 6, are worked before 08:00, which itself falls in a gap.
    EXPECT_EQ(calendar->GetNativeStartDateFromRealStartDate(Mon + Hours(8), &native), S_OK);
    EXPECT_NEAR(native, Mon + Hours(4), 1e-9);
    // A start after four worked hours moves on to the next run at 09:00; it does not stay at
    // 07:00, where the fourth hour ended.
    EXPECT_EQ(calendar->GetRealStartDateFromNativeStartDate(Mon + Hours(4), &real), S_OK);
    EXPECT_NEAR(real, Mon + Hours(9), 1e-9);
}

TEST(CalendarDaysTest, ACalendarWithoutWorkingTimeFailsInsteadOfWalkingForever)
{
    CComPtr<ICalendar> calendar = EmptyCalendar();
    double date = Mon;
    // The date is both input and result, and a failed search must leave it as it was.
    EXPECT_EQ(calendar->get_FirstWorkingDay(&date), E_FAIL);
    EXPECT_EQ(date, Mon);
    EXPECT_EQ(calendar->get_LastWorkingDay(&date), E_FAIL);
    EXPECT_EQ(date, Mon);
    double out = -1;
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, Hours(1), &out), E_FAIL);
    EXPECT_EQ(calendar->GetStartDateFromDuration(Mon, Hours(1), &out), E_FAIL);
    EXPECT_EQ(calendar->GetEndDateFromDuration(Mon, 0, &out), S_OK); // nothing to walk
    EXPECT_EQ(out, Mon);
    // Unlike the searches, a duration needs no working day to be found, so zero over 10000 days is
    // a valid answer.
    EXPECT_EQ(calendar->GetDurationFromStartEndDate(Mon, Mon + 10000, &out), S_OK);
    EXPECT_EQ(out, 0);

    // One working day far away is found without walking the years between.
    SetDayType(calendar, Mon + 30000, wdNotDefault);
    // SetDayType left the far date selected. Setting only the start moves the end to 10:00, so the
    // day has exactly one hour.
    calendar->put_TimeFrom(0, Hours(9));
    date = Mon + Hours(9);
    // The search advances by whole days and keeps the 09:00 it was given.
    EXPECT_EQ(calendar->get_FirstWorkingDay(&date), S_OK);
    EXPECT_NEAR(date, Mon + 30000 + Hours(9), 1e-9);
    // Going back one hour uses up all of that single working day, so the start is its midnight in
    // native time.
    EXPECT_EQ(calendar->GetStartDateFromDuration(Mon + 40000, Hours(1), &out), S_OK);
    EXPECT_NEAR(out, Mon + 30000, 1e-9);
}

TEST(CalendarDaysTest, NamesAndGuids)
{
    CComPtr<ICalendar> first = EmptyCalendar();
    CComPtr<ICalendar> second = EmptyCalendar();
    CComBSTR guid1, guid2;
    EXPECT_EQ(first->get_GUID(&guid1), S_OK);
    second->get_GUID(&guid2);
    // The 16 bytes of a GUID take 22 characters in base64, and two padding signs make 24.
    EXPECT_EQ(guid1.Length(), 24u);
    EXPECT_EQ(std::wstring(guid1).substr(22), L"==");
    EXPECT_FALSE(guid1 == guid2);
    EXPECT_EQ(first->get_GUID(nullptr), E_POINTER);

    CComBSTR name;
    EXPECT_EQ(first->get_Name(&name), S_OK);
    EXPECT_EQ(name.m_str, nullptr);
    // A null result pointer is accepted for the name, while get_GUID answers it with E_POINTER.
    EXPECT_EQ(first->get_Name(nullptr), S_OK);
    EXPECT_EQ(first->put_Name(CComBSTR(L"Shifts")), S_OK);
    first->get_Name(&name);
    EXPECT_EQ(std::wstring(name), L"Shifts");
    // Putting null clears the GUID, and reading it afterwards does not create a new one.
    EXPECT_EQ(first->put_GUID(nullptr), S_OK);
    CComBSTR cleared;
    first->get_GUID(&cleared);
    EXPECT_EQ(cleared.m_str, nullptr);
}

} // namespace
} // namespace rux::model::tests
