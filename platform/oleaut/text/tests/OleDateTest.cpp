/*
 * Checks the conversions between automation dates and SYSTEMTIME in both directions, at the ends
 * of the range and back and forth across it, and then the clock functions built on them. Civil
 * holds the expected calendar fields; MakeSystemTime and CivilOf translate it to and from
 * SYSTEMTIME. The clock setting is shared by the whole process, so the clock tests change it
 * through ClockScope, which puts the former setting back.
 */
#include "platform/oleaut/text/OleDate.h"
#include "platform/base/SystemClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <tuple>

namespace {

struct Civil {
    int year, month, day, hour, minute, second;
};

SYSTEMTIME MakeSystemTime(const Civil& c, int milliseconds = 0)
{
    // The weekday stays 0 whatever the date is. The conversions below still succeed, so
    // SystemTimeToVariantTime does not insist on a matching weekday.
    SYSTEMTIME t{};
    t.wYear = WORD(c.year), t.wMonth = WORD(c.month), t.wDay = WORD(c.day);
    t.wHour = WORD(c.hour), t.wMinute = WORD(c.minute), t.wSecond = WORD(c.second);
    t.wMilliseconds = WORD(milliseconds);
    return t;
}

::testing::AssertionResult Matches(const SYSTEMTIME& t, const Civil& c)
{
    // Milliseconds must be zero, since a converted date is rounded to whole seconds.
    if (t.wYear == c.year && t.wMonth == c.month && t.wDay == c.day && t.wHour == c.hour && t.wMinute == c.minute &&
        t.wSecond == c.second && t.wMilliseconds == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << t.wYear << "-" << t.wMonth << "-" << t.wDay << " " << t.wHour << ":"
                                         << t.wMinute << ":" << t.wSecond << "." << t.wMilliseconds;
}

// A second as a fraction of a day, the unit of the dates.
constexpr double kSecond = 1.0 / 86400;

TEST(OleDate, VariantTimeToSystemTime)
{
    // The whole part, cut toward zero, picks the day, and the size of the fraction is the time in
    // it: -2.75 is day -2, December 28, at 18:00. Rounding to seconds can carry into the next day:
    // -1.0 - (1.0 - 0.2 * kSecond) is December 29 at 23:59:59.8 and becomes midnight of December
    // 30. A weekday of -1 means that it is not compared.
    const struct {
        double date;
        Civil expected;
        int dayOfWeek;
    } cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}, 6},
        {1.5, {1899, 12, 31, 12, 0, 0}, 0},
        {-1.25, {1899, 12, 29, 6, 0, 0}, 5}, // the fraction counts forward from the whole day
        {-0.5, {1899, 12, 30, 12, 0, 0}, 6},
        {-2.75, {1899, 12, 28, 18, 0, 0}, 4},
        {2.0, {1900, 1, 1, 0, 0, 0}, 1},
        {60.0, {1900, 2, 28, 0, 0, 0}, 3},
        {61.0, {1900, 3, 1, 0, 0, 0}, 4}, // 1900 has no 29 February
        {36526.0, {2000, 1, 1, 0, 0, 0}, 6},
        {38000.25, {2004, 1, 14, 6, 0, 0}, 3},
        {38046.0, {2004, 2, 29, 0, 0, 0}, 0},
        {0.4 * kSecond, {1899, 12, 30, 0, 0, 0}, 6},
        {0.5 * kSecond, {1899, 12, 30, 0, 0, 1}, 6}, // half a second rounds up
        {1.5 * kSecond, {1899, 12, 30, 0, 0, 2}, 6},
        {38000.5 + 0.5 * kSecond, {2004, 1, 14, 12, 0, 1}, 3},
        {1.0 - 0.4 * kSecond, {1899, 12, 31, 0, 0, 0}, 0}, // 23:59:59.6 becomes the next day
        {38000.0 - 0.3 * kSecond, {2004, 1, 14, 0, 0, 0}, 3},
        {-1.0 - (1.0 - 0.2 * kSecond), {1899, 12, 30, 0, 0, 0}, 6},
        {-657434.0, {100, 1, 1, 0, 0, 0}, -1},
        {-657434.5, {100, 1, 1, 12, 0, 0}, -1},
        {2958465.0, {9999, 12, 31, 0, 0, 0}, 5},
        {2958465.0 + 86399 * kSecond, {9999, 12, 31, 23, 59, 59}, 5},
    };
    for (const auto& c : cases) {
        SYSTEMTIME t{};
        // A leftover value shows whether the conversion really writes the milliseconds, which
        // Matches expects to be 0.
        t.wMilliseconds = 123;
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &t)) << c.date;
        EXPECT_TRUE(Matches(t, c.expected)) << c.date;
        if (c.dayOfWeek >= 0) {
            EXPECT_EQ(t.wDayOfWeek, c.dayOfWeek) << c.date;
        }
    }
}

TEST(OleDate, VariantTimeOutsideTheRangeIsRefused)
{
    // The fourth case still lies within the last day, but its 86399.6 seconds round up to the
    // midnight of day 2958466, which is out of range. At the lower end -657434.5 is valid, as noon
    // of the first day, while -657435.0 is the day before it.
    const double cases[] = {-657435.0,
                            -657434.0 - 1.0 - 0.5,
                            2958466.0,
                            2958465.0 + 86399.6 * kSecond,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            1e300};
    for (double date : cases) {
        SYSTEMTIME t{};
        EXPECT_FALSE(VariantTimeToSystemTime(date, &t)) << date;
    }
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
}

TEST(OleDate, SystemTimeToVariantTime)
{
    // Before day 0 the time is subtracted from the day number: 18:00 on January 1 of the year 100
    // is -657434 - 0.75.
    const struct {
        Civil time;
        double expected;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},    {{1899, 12, 30, 12, 0, 0}, 0.5},     {{1899, 12, 29, 6, 0, 0}, -1.25},
        {{1899, 12, 31, 12, 0, 0}, 1.5},   {{2004, 1, 14, 6, 0, 0}, 38000.25},  {{2004, 2, 29, 0, 0, 0}, 38046.0},
        {{100, 1, 1, 0, 0, 0}, -657434.0}, {{100, 1, 1, 18, 0, 0}, -657434.75}, {{9999, 12, 31, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        double date = -1;
        const SYSTEMTIME t = MakeSystemTime(c.time);
        ASSERT_TRUE(SystemTimeToVariantTime(&t, &date)) << c.expected;
        EXPECT_DOUBLE_EQ(date, c.expected);
    }
}

TEST(OleDate, SystemTimeIgnoresMilliseconds)
{
    double date = 0;
    // The 999 milliseconds are dropped and not rounded, unlike in the opposite direction, where
    // half a second rounds up.
    const SYSTEMTIME t = MakeSystemTime({2004, 1, 14, 6, 0, 0}, 999);
    ASSERT_TRUE(SystemTimeToVariantTime(&t, &date));
    EXPECT_DOUBLE_EQ(date, 38000.25);
}

TEST(OleDate, InvalidSystemTimeIsRefused)
{
    // A single field is wrong in each case. The year 99 is taken literally and lies below the
    // first year, 100; 1900 and 2003 are no leap years.
    const Civil cases[] = {
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2004, 0, 1, 0, 0, 0},  {2004, 13, 1, 0, 0, 0},
        {2004, 1, 0, 0, 0, 0},  {2003, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2004, 4, 31, 0, 0, 0},
        {2004, 1, 1, 24, 0, 0}, {2004, 1, 1, 0, 60, 0}, {2004, 1, 1, 0, 0, 60},
    };
    for (const Civil& c : cases) {
        double date = 42;
        const SYSTEMTIME t = MakeSystemTime(c);
        EXPECT_FALSE(SystemTimeToVariantTime(&t, &date)) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date, 42);
    }
}

TEST(OleDate, RoundTripAcrossTheWholeRange)
{
    // Steps of 997 days visit 3627 days between the two ends of the range.
    for (long long day = -657434; day <= 2958465; day += 997) {
        for (double fraction : {0.0, 0.25, (13 * 3600 + 45 * 60 + 30) * kSecond}) {
            // The fraction must point away from zero: day -2 with 0.25 is -2.25. Adding it would
            // give -1.75, which is 18:00 of day -1.
            const double date = day >= 0 ? day + fraction : day - fraction;
            SYSTEMTIME t{};
            ASSERT_TRUE(VariantTimeToSystemTime(date, &t)) << date;
            double back = 0;
            ASSERT_TRUE(SystemTimeToVariantTime(&t, &back)) << date;
            // The fractions are whole seconds, so rounding loses nothing. The tolerance of 1e-9
            // days is less than a tenth of a millisecond.
            ASSERT_NEAR(back, date, 1e-9) << date;
        }
    }
}

// The clock as the test main left it, back when a test of the clock ends.
class ClockScope {
public:
    // FixSystemClock returns the setting it replaces, and the destructor hands that back. An empty
    // moment lets the clock run.
    explicit ClockScope(std::optional<std::time_t> moment) : kept_(rux::FixSystemClock(moment)) {}
    ~ClockScope() { rux::FixSystemClock(kept_); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    std::optional<std::time_t> kept_;
};

// Leaves out the weekday and the milliseconds, which the clock tests check separately or not at
// all.
Civil CivilOf(const SYSTEMTIME& t)
{
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool operator==(const Civil& a, const Civil& b)
{
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) ==
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

TEST(OleDate, TheClockReadsTheMomentATestFixed)
{
    const std::time_t leapDayEnd = 1835481570; // Tuesday 2028-02-29 23:59:30 UTC
    ClockScope fixed(leapDayEnd);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((CivilOf(utc) == Civil{2028, 2, 29, 23, 59, 30}));
    EXPECT_EQ(utc.wDayOfWeek, 2);
    std::tm zone{};
    // The expected local time comes from the C library, so the test holds in whatever time zone it
    // runs. The fields tm_year and tm_mon count from 1900 and from 0, hence the additions below.
    localtime_r(&leapDayEnd, &zone);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_TRUE((CivilOf(local) ==
                 Civil{zone.tm_year + 1900, zone.tm_mon + 1, zone.tm_mday, zone.tm_hour, zone.tm_min, zone.tm_sec}));
    DATE now = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&local, &now));
    EXPECT_EQ(LocalNowAsOleDate(), now);
    // The date is positive, so floor cuts off the time and leaves the day; in UTC that would be
    // 46812.
    EXPECT_EQ(LocalTodayAsOleDate(), std::floor(now));
}

TEST(OleDate, TheClockLetRunReadsTheRealTime)
{
    ClockScope running(std::nullopt);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    const std::time_t after = std::time(nullptr);
    DATE read = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&utc, &read));
    // 25569 is the day number of January 1, 1970, where time_t starts counting. The five seconds
    // allow for the time between the two readings and for the dropped milliseconds.
    EXPECT_NEAR(read, 25569 + double(after) / 86400, 5.0 / 86400) << "within seconds of the C library's time";
    EXPECT_LT(utc.wMilliseconds, 1000);
}

} // namespace
