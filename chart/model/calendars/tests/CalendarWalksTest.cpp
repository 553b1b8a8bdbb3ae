// The calendar's arithmetic skips whole weeks and visits only exceptions; here
// it is compared with the plain day-by-day walks on random calendars.

#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include "chart/model/calendars/RuxCalendar.h"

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

double WalkDuration(ICalendar* calendar, double start, double end)
{
    if (end == std::floor(end))
        end += 1;
    double sum = 0;
    for (double day = std::floor(start); day < std::floor(end); ++day)
        sum += DayTime(calendar, day);
    return Round(sum - (start - std::floor(start)) + (end - std::floor(end)));
}

double WalkEnd(ICalendar* calendar, double start, double duration)
{
    double left = Round(duration + (start - std::floor(start)));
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

} // namespace
} // namespace rux::model::tests
