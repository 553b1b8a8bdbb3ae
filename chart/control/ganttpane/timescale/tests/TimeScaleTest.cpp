/*
 * Tests the time scale from its separate parts up to the controller: period rounding, calendar
 * differences and date-to-pixel mapping first, then zooming, fitting, scrolling and the
 * view-settings text against a FakeTimeline. The controller tests share a fixture that calls
 * UpdateView once, so they start from a two-week view at day 45000. They compare the controller's
 * level and scroll range with the fake's fields. Steps within a test build on one another, so
 * their order matters.
 */
#include "chart/control/ganttpane/timescale/CalendarSpan.h"
#include "chart/control/ganttpane/timescale/ChartDateScale.h"
#include "chart/control/ganttpane/timescale/TimeScaleController.h"
#include "chart/control/ganttpane/timescale/tests/FakeTimeline.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rux::control {

namespace {

// The time fields stay zero, so the result is midnight, a whole day number.
DATE Date(int year, int month, int day)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    DATE date = 0;
    SystemTimeToVariantTime(&st, &date);
    return date;
}

struct TimeScaleFixture : ::testing::Test {
    CComPtr<FakeTimeline> timeline = MakeComObject<FakeTimeline>();
    TimeScaleController scale;
    int repaints = 0;

    // ZoomingWidensTheScrollRangeAndKeepsThePosition expects two repaints from two zooms, so the
    // UpdateView here must not ask for one.
    void SetUp() override
    {
        scale.SetTimeline(timeline);
        scale.SetChangeHandler([this](bool repaint) { repaints += repaint ? 1 : 0; });
        scale.UpdateView();
    }
};

} // namespace

// The level is the table index: three days pass day 2 and land on week 1 at index 2, seven months
// on year 1 at index 8. Years above 4 keep their count, so 8 gives level 18, while 5000000 is
// first cut to 1000 and gives 1010.
TEST(ZoomTableTest, PeriodsRoundUpToTheTable)
{
    struct Case {
        RuxTimelinePeriodType type;
        LONG count;
        LONG level;
        ZoomRow applied;
    };
    const Case cases[] = {
        {ptHour, 5, 0, {ptDay, 1}},
        {ptDay, 1, 0, {ptDay, 1}},
        {ptDay, 3, 2, {ptWeek, 1}},
        {ptWeek, 2, 3, {ptWeek, 2}},
        {ptMonth, 3, 6, {ptMonth, 4}},
        {ptMonth, 5, 7, {ptMonth, 6}},
        {ptMonth, 7, 8, {ptYear, 1}},
        {ptYear, 3, 10, {ptYear, 4}},
        {ptYear, 8, 18, {ptYear, 8}},
        {ptYear, 5000000, 10 + ZoomTable::kMaxPeriodCount, {ptYear, ZoomTable::kMaxPeriodCount}},
    };
    for (const Case& c : cases) {
        ZoomRow applied{};
        EXPECT_EQ(ZoomTable::LevelForPeriod(c.type, c.count, applied), c.level) << c.type << "x" << c.count;
        EXPECT_EQ(applied.type, c.applied.type) << c.type << "x" << c.count;
        EXPECT_EQ(applied.count, c.applied.count) << c.type << "x" << c.count;
    }
}

// A leftover day pushes the period up: exactly six months fit in month 6, six months and a day
// need year 1. Month 5 is a valid answer here although the zoom table has no such row;
// LevelForPeriod rounds it up to month 6. One month from 31 January ends with February, so 1 March
// is one month and one day away.
TEST(CalendarSpanTest, DifferencesAndFittingPeriods)
{
    struct Case {
        DATE from, to;
        CalendarSpan span;
        ZoomRow period;
    };
    const DATE jan31 = Date(2023, 1, 31);
    const Case cases[] = {
        {Date(2023, 3, 1), Date(2023, 3, 11), {0, 0, 10}, {ptWeek, 2}},
        {Date(2023, 3, 1), Date(2023, 3, 21), {0, 0, 20}, {ptMonth, 1}},
        {Date(2023, 3, 1), Date(2023, 6, 3), {0, 3, 2}, {ptMonth, 4}},
        {Date(2023, 3, 1), Date(2023, 7, 3), {0, 4, 2}, {ptMonth, 5}},
        {Date(2023, 3, 1), Date(2023, 9, 1), {0, 6, 0}, {ptMonth, 6}},
        {Date(2023, 3, 1), Date(2023, 9, 2), {0, 6, 1}, {ptYear, 1}},
        {Date(2016, 3, 1), Date(2023, 3, 2), {7, 0, 1}, {ptYear, 8}},
        {jan31, Date(2023, 3, 1), {0, 1, 1}, {ptMonth, 2}},
        {Date(2023, 12, 20), Date(2024, 1, 5), {0, 0, 16}, {ptMonth, 1}},
    };
    for (const Case& c : cases) {
        CalendarSpan span;
        ASSERT_TRUE(DateDifferenceYmd(c.from, c.to, span));
        EXPECT_EQ(span.years, c.span.years) << c.from;
        EXPECT_EQ(span.months, c.span.months) << c.from;
        EXPECT_EQ(span.days, c.span.days) << c.from;
        const ZoomRow period = FittingPeriod(span);
        EXPECT_EQ(period.type, c.period.type) << c.from;
        EXPECT_EQ(period.count, c.period.count) << c.from;
    }
    CalendarSpan untouched{9, 9, 9};
    EXPECT_FALSE(DateDifferenceYmd(jan31, jan31 - 1, untouched));
    EXPECT_EQ(untouched.years, 9);
}

// In the check with day 2.9e6 the view is a single day across 1000 pixels, so an unlimited result
// would be 2.9e9, beyond LONG's 2147483647.
TEST(ChartDateScaleTest, MapsDatesBothWays)
{
    // Ten days over 500 pixels: 50 pixels a day, the last day included.
    const ChartDateScale scale(100, 109, 0, 500);
    EXPECT_EQ(scale.DateToX(100), 0);
    EXPECT_EQ(scale.DateToX(101.5), 75);
    EXPECT_EQ(scale.DateToX(110), 500);
    EXPECT_EQ(scale.DateToX(99), -49); // truncated toward zero
    EXPECT_DOUBLE_EQ(scale.XToDate(250), 105);
    // A chart without width maps everything to its view start, never dividing by 0.
    const ChartDateScale flat(100, 109, 0, 0);
    EXPECT_DOUBLE_EQ(flat.XToDate(30), 100);
    EXPECT_EQ(flat.DateToX(105), 0);
    // Dates far outside the view stay within integer range.
    EXPECT_LT(ChartDateScale(0, 0, 0, 1000).DateToX(2.9e6), 200000000);
    EXPECT_EQ(scale.DateToX(std::numeric_limits<double>::infinity()), 100000000);
    EXPECT_EQ(scale.DateToX(-std::numeric_limits<double>::infinity()), -100000000);
    EXPECT_EQ(scale.DateToX(std::nan("")), 0) << "a date that is no number is put at the view start";
}

TEST_F(TimeScaleFixture, ZoomStepsAndClamps)
{
    EXPECT_EQ(scale.ZoomLevel(), 3);
    scale.ZoomOut();
    EXPECT_EQ(scale.ZoomLevel(), 4);
    EXPECT_EQ(timeline->periodType, ptMonth);
    EXPECT_EQ(timeline->periodCount, 1);
    scale.StepZoomTo(99);
    EXPECT_EQ(scale.ZoomLevel(), 10);
    const size_t before = timeline->calls.size();
    scale.ZoomOut();
    EXPECT_EQ(scale.ZoomLevel(), 10);
    EXPECT_EQ(timeline->periodCount, 4);
    EXPECT_GT(timeline->calls.size(), before); // the table row is given again
    scale.StepZoomTo(-5);
    EXPECT_EQ(scale.ZoomLevel(), 0);
    scale.ZoomIn();
    EXPECT_EQ(scale.ZoomLevel(), 0);
    EXPECT_EQ(timeline->periodType, ptDay);
}

// A month is 30 days here, so the range grows from 44986..45027 to 44970..45059. Zooming back
// changes only the page, from 30 to 14.
TEST_F(TimeScaleFixture, ZoomingWidensTheScrollRangeAndKeepsThePosition)
{
    // Both directions store the new level first, so both widen the range by
    // one period of the new scale on each side; the position stays.
    scale.ZoomOut(); // two weeks to one month
    EXPECT_EQ(scale.Scroll(), (DayScrollRange{45000 - 30, 45000 + 30 + 30 - 1, 30, 45000}));
    scale.ZoomIn(); // back to two weeks: the range never shrinks
    EXPECT_EQ(scale.Scroll(), (DayScrollRange{45000 - 30, 45000 + 30 + 30 - 1, 14, 45000}));
    EXPECT_EQ(repaints, 2);
}

// The view spans 45000..45013; 14 more days on each side give 44986..45027. The timeline's start
// must end up where it was.
TEST_F(TimeScaleFixture, UpdateViewCoversOneScreenEachSide)
{
    const DayScrollRange expected{45000 - 14, 45000 + 14 + 14 - 1, 14, 45000};
    EXPECT_EQ(scale.Scroll(), expected);
    EXPECT_DOUBLE_EQ(timeline->startDate, 45000);
}

TEST_F(TimeScaleFixture, AdjustTimeRangeCentresTheRange)
{
    const DATE from = Date(2023, 3, 1), to = Date(2023, 3, 11);
    // The start is rounded down and the end up, so ten whole days are fitted; the smallest row
    // that holds them is week 2, level 3.
    scale.AdjustTimeRange(from + 0.5, to - 0.2);
    EXPECT_EQ(scale.ZoomLevel(), 3);
    // Two weeks around ten days: two days of margin each side.
    EXPECT_DOUBLE_EQ(timeline->startDate, from - 2);
    EXPECT_EQ(scale.Scroll().position, static_cast<LONG>(from - 2));

    // Seven years and one day need eight years, which is above the table: level 10 + 8.
    scale.AdjustTimeRange(Date(2016, 3, 1), Date(2023, 3, 2));
    EXPECT_EQ(scale.ZoomLevel(), 18);
    EXPECT_EQ(timeline->periodType, ptYear);
    EXPECT_EQ(timeline->periodCount, 8);

    const DATE kept = timeline->startDate;
    scale.AdjustTimeRange(from + 0.5, from + 0.7); // hi not above lo after rounding? ceil gives from+1
    scale.AdjustTimeRange(from, from);
    scale.AdjustTimeRange(from + 1, from);
    EXPECT_NE(timeline->startDate, kept); // the first call above was a real one-day range
    const DATE afterReal = timeline->startDate;
    // An empty range is ignored, so the start stays where the earlier call put it.
    scale.AdjustTimeRange(from, from);
    EXPECT_DOUBLE_EQ(timeline->startDate, afterReal);
}

// Level 2 is week 1; the .75 is dropped so that the view starts at midnight.
TEST_F(TimeScaleFixture, ResetGivesOneWeekFromToday)
{
    scale.ResetTimeRange(45123.75);
    EXPECT_EQ(scale.ZoomLevel(), 2);
    EXPECT_DOUBLE_EQ(timeline->startDate, 45123);
    EXPECT_EQ(scale.Scroll().position, 45123);
}

// The cases run in order on one timeline. A line is one day and a page is one 7-day period, not
// the 14-day view, so page right goes from 45000 to 45007. Unhandled codes leave the start alone.
TEST_F(TimeScaleFixture, ScrollCodesAndWheel)
{
    struct Case {
        WORD code;
        bool handled;
        DATE start;
    };
    const Case cases[] = {
        {SB_LINERIGHT, true, 45001},  {SB_LINELEFT, true, 45000},   {SB_PAGERIGHT, true, 45007},
        {SB_PAGELEFT, true, 45000},   {SB_THUMBTRACK, true, 44990}, {SB_THUMBPOSITION, false, 44990},
        {SB_ENDSCROLL, false, 44990},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale.HorizontalScroll(c.code, 44990), c.handled) << c.code;
        EXPECT_DOUBLE_EQ(timeline->startDate, c.start) << c.code;
    }
    EXPECT_EQ(scale.Scroll().position, 44990);

    timeline->calls.clear();
    EXPECT_FALSE(scale.Wheel(60));
    EXPECT_FALSE(scale.Wheel(-119));
    EXPECT_TRUE(timeline->calls.empty()); // partial notches do not touch the timeline
    // One notch is 120 and moves one day; negative turns go to later dates, so -240 leads from
    // 44990 to 44992.
    EXPECT_TRUE(scale.Wheel(-240));
    EXPECT_DOUBLE_EQ(timeline->startDate, 44992);
    EXPECT_TRUE(scale.Wheel(120));
    EXPECT_DOUBLE_EQ(timeline->startDate, 44991);
}

// The start at 46000 raises the maximum to the view's last day, 46013; the start at 40000 then
// pulls the minimum down.
TEST_F(TimeScaleFixture, SyncWidensTheRangeToThePosition)
{
    timeline->startDate = 46000;
    scale.SyncScrollPosition();
    EXPECT_EQ(scale.Scroll().position, 46000);
    EXPECT_EQ(scale.Scroll().maximum, 46000 + 14 - 1);
    timeline->startDate = 40000;
    scale.SyncScrollPosition();
    EXPECT_EQ(scale.Scroll().minimum, 40000);
}

TEST_F(TimeScaleFixture, ViewSettingsRoundTrip)
{
    timeline->startDate = Date(2023, 3, 1) + 9.0 / 24;
    scale.StepZoomTo(6);
    scale.UpdateView();
    CComBSTR text;
    ASSERT_EQ(scale.GetViewSettings(&text), S_OK);
    const DayScrollRange saved = scale.Scroll();

    // This controller has no change handler and has not read its timeline yet. The text holds no
    // level, so level 6 has to be found again from month 4.
    TimeScaleController other;
    CComPtr<FakeTimeline> fresh = MakeComObject<FakeTimeline>();
    other.SetTimeline(fresh);
    ASSERT_EQ(other.PutViewSettings(text), S_OK) << text.m_str;
    EXPECT_EQ(fresh->periodType, ptMonth);
    EXPECT_EQ(fresh->periodCount, 4);
    // The start has passed through date text, hence the tolerance of 1e-6 day, under a tenth of a
    // second.
    EXPECT_NEAR(fresh->startDate, timeline->startDate, 1e-6);
    EXPECT_EQ(other.Scroll(), saved);
    EXPECT_EQ(other.ZoomLevel(), 6);
    EXPECT_EQ(scale.GetViewSettings(nullptr), E_POINTER);
}

TEST_F(TimeScaleFixture, ViewSettingsRefusals)
{
    const wchar_t* refused[] = {
        L"3,4,1/3/2023,44970,45100,120",       // six fields
        L"x,4,1/3/2023,44970,45100,120,44986", // unreadable numbers
        L"3,x,1/3/2023,44970,45100,120,44986",
        L"3,4,1/3/2023,44970,45100,120,x",
        L"3,4,31/2/2023,44970,45100,120,44986",         // no such date
        L"7,4,1/3/2023,44970,45100,120,44986",          // no such period type
        L"4,2000000000,1/3/2023,44970,45100,120,44986", // a period no view can hold
        L"1,0,1/3/2023,44970,45100,120,44986",
        L"3,4,1/3/2023,45100,44970,120,44986",      // empty range
        L"3,4,1/3/2023,44970,2147483647,120,44986", // past the last date
        L"3,4,1/3/2023,44970,45100,-5,44986",
    };
    // The fake records no call for put_StartDate, so startDate is checked below as well as the
    // number of calls.
    const auto before = timeline->calls.size();
    for (const wchar_t* text : refused) {
        EXPECT_EQ(scale.PutViewSettings(text), E_INVALIDARG) << text;
    }
    EXPECT_EQ(scale.PutViewSettings(nullptr), E_INVALIDARG);
    EXPECT_EQ(timeline->calls.size(), before);
    EXPECT_DOUBLE_EQ(timeline->startDate, 45000);
    // An eighth field is accepted, since the parser asks for at least seven.
    EXPECT_EQ(scale.PutViewSettings(L"3,4,1/3/2023.9,44970,45100,120,44986,extra"), S_OK);

    timeline->failStartDatePut = E_FAIL;
    // The previous text left period type 3, so finding ptWeek after the failure shows that the
    // type is given before the start date and is not rolled back.
    EXPECT_EQ(scale.PutViewSettings(L"2,1,1/3/2023,44970,45100,120,44986"), E_FAIL);
    EXPECT_EQ(timeline->periodType, ptWeek); // earlier calls stay applied
}

} // namespace rux::control
