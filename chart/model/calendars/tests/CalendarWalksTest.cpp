// The calendar's arithmetic skips whole weeks and visits only exceptions; here
// it is compared with the plain day-by-day walks on random calendars.

#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include "chart/model/calendars/RuxCalendar.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace rux::model::tests {
namespace {

double Round(double value)
{
    return std::floor(value * 24 + 0.5) / 24;
}

// The working time of a day, as the day members report it.
double DayTime(ICalendar* calendar, double day)
{
    double duration = 0;
    calendar->SelectDate(day);
    calendar->get_DurationDay(&duration);
    return duration;
}

// The working time of the date's day before it: its time of day, but no more than the day has.
double WorkedBefore(ICalendar* calendar, double date)
{
    return std::min(date - std::floor(date), DayTime(calendar, std::floor(date)));
}

double WalkDuration(ICalendar* calendar, double start, double end)
{
    if (end == std::floor(end))
        end += 1;
    double sum = 0;
    for (double day = std::floor(start); day < std::floor(end); ++day)
        sum += DayTime(calendar, day);
    return Round(sum - WorkedBefore(calendar, start) + WorkedBefore(calendar, end));
}

double WalkEnd(ICalendar* calendar, double start, double duration)
{
    double left = Round(duration + WorkedBefore(calendar, start));
    double day = std::floor(start), used = 0;
    while (left > 1e-9) {
        used = DayTime(calendar, day);
        left -= used;
        day += 1;
    }
    if (std::fabs(left) > 1e-8)
        day = day - 1 + (used + left);
    return Round(day);
}

double WalkStart(ICalendar* calendar, double end, double duration)
{
    end = Round(end);
    double day = std::floor(end);
    double left = Round(duration) - WalkDuration(calendar, day, end);
    while (left > 1e-9) {
        day -= 1;
        left -= DayTime(calendar, day);
    }
    if (std::fabs(left) > 1e-8)
        day += std::fabs(left);
    return Round(day);
}

double WalkFirst(ICalendar* calendar, double date)
{
    while (DayTime(calendar, date) == 0)
        date += 1;
    return date;
}

double WalkLast(ICalendar* calendar, double date)
{
    do
        date -= 1;
    while (DayTime(calendar, date) == 0);
    return date + 1;
}

// A calendar with a random week (some weekdays off, scattered hours on the
// others) and random holidays and days of other hours around the base date.
CComPtr<ICalendar> RandomCalendar(std::mt19937& random, double base)
{
    CComPtr<ICalendar> calendar = EmptyCalendar();
    std::uniform_int_distribution<int> percent(0, 99), hour(0, 23);
    for (LONG weekday = 0; weekday < 7; ++weekday) {
        if (percent(random) < 30)
            continue;
        for (LONG h = 0; h < 24; ++h)
            if (percent(random) < 40)
                calendar->SetHourInTemplateWeek(weekday, h, VARIANT_TRUE);
    }
    calendar->SetHourInTemplateWeek(2, 10, VARIANT_TRUE); // never a week without work
    for (int i = 0; i < 25; ++i) {
        const double day = base + std::uniform_int_distribution<int>(-40, 120)(random);
        calendar->SelectDate(day);
        if (percent(random) < 50) {
            calendar->put_WorkingDay(wdNotWorking);
            continue;
        }
        calendar->put_WorkingDay(wdNotDefault);
        const int from = hour(random);
        calendar->put_TimeFrom(0, Hours(from));
        calendar->put_TimeTo(0, Hours(std::uniform_int_distribution<int>(from + 1, 24)(random)));
    }
    return calendar;
}

TEST(CalendarWalksTest, SkippingWeeksGivesWhatWalkingDayByDayGives)
{
    std::mt19937 random(20070409);
    std::uniform_int_distribution<int> day(0, 90), hour(0, 23), hours(0, 400);
    for (int round = 0; round < 40; ++round) {
        CComPtr<ICalendar> calendar = RandomCalendar(random, Mon);
        for (int i = 0; i < 40; ++i) {
            const double start = Mon + day(random) + Hours(hour(random));
            const double end = Mon + day(random) + Hours(hour(random));
            const double duration = Hours(hours(random));
            double fast = 0;
            ASSERT_EQ(calendar->GetEndDateFromDuration(start, duration, &fast), S_OK);
            ASSERT_NEAR(fast, WalkEnd(calendar, start, duration), 1e-9) << round << ": end from " << start;
            ASSERT_EQ(calendar->GetStartDateFromDuration(end, duration, &fast), S_OK);
            ASSERT_NEAR(fast, WalkStart(calendar, end, duration), 1e-9) << round << ": start to " << end;
            ASSERT_EQ(calendar->GetDurationFromStartEndDate(start, end, &fast), S_OK);
            ASSERT_NEAR(fast, WalkDuration(calendar, start, end), 1e-9) << round << ": " << start << " to " << end;
            double first = start, last = start;
            ASSERT_EQ(calendar->get_FirstWorkingDay(&first), S_OK);
            ASSERT_NEAR(first, WalkFirst(calendar, start), 1e-9) << round << ": first from " << start;
            ASSERT_EQ(calendar->get_LastWorkingDay(&last), S_OK);
            ASSERT_NEAR(last, WalkLast(calendar, start), 1e-9) << round << ": last from " << start;
        }
    }
}

// Spans of whole days in a calendar without exceptions take a shorter way; a calendar with the same week
// and one exception far outside every span takes the general one, and both must give the same bits.
TEST(CalendarWalksTest, WholeDaySpansWithoutExceptionsGiveWhatTheGeneralPathGives)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> day(-30, 400), percent(0, 99);
    for (int round = 0; round < 30; ++round) {
        CComPtr<ICalendar> plain = EmptyCalendar();
        CComPtr<ICalendar> general = EmptyCalendar();
        for (LONG weekday = 0; weekday < 7; ++weekday) {
            // Some weeks are the usual eight hours on weekdays; others scatter hours or have none.
            const bool usual = round % 3 == 0;
            for (LONG h = 0; h < 24; ++h) {
                const bool working = usual ? weekday < 5 && h >= 8 && h < 16 : round % 3 == 1 && percent(random) < 30;
                plain->SetHourInTemplateWeek(weekday, h, working ? VARIANT_TRUE : VARIANT_FALSE);
                general->SetHourInTemplateWeek(weekday, h, working ? VARIANT_TRUE : VARIANT_FALSE);
            }
        }
        // The first day of the range: every span starts later.
        general->SelectDate(-657434.0);
        general->put_WorkingDay(wdNotWorking);
        for (int i = 0; i < 200; ++i) {
            // Mostly whole days, ends before starts among them; now and then a time of day or a bound.
            double start = Mon + day(random);
            double end = Mon + day(random);
            if (i % 17 == 0)
                start += 0.25;
            if (i % 23 == 0)
                end = i % 2 == 0 ? -657434.0 : 2958466.0;
            double fast = -1, slow = -2;
            ASSERT_EQ(plain->GetDurationFromStartEndDate(start, end, &fast), S_OK);
            ASSERT_EQ(general->GetDurationFromStartEndDate(start, end, &slow), S_OK);
            ASSERT_EQ(fast, slow) << round << ": " << start << " to " << end;
        }
        // Dates outside the range or no number at all fail alike.
        double out = 0;
        EXPECT_EQ(plain->GetDurationFromStartEndDate(-657435.0, Mon, &out), E_INVALIDARG);
        EXPECT_EQ(plain->GetDurationFromStartEndDate(Mon, 2958467.0, &out), E_INVALIDARG);
        EXPECT_EQ(plain->GetDurationFromStartEndDate(Mon, std::nan(""), &out), E_INVALIDARG);
    }
}

} // namespace
} // namespace rux::model::tests
