/*
 * Checks the timeline's date arithmetic, then the views, cell positions, labels, marks and start
 * moves that TimelineLayout works out. No window is needed, because text width follows a fixed
 * rule and the names come from a table filled by hand. Lay sets the three inputs and runs a full
 * pass; the resizing tests then call Recompute on the same cells with sizeOnly set. Expected cell
 * counts include an extra closing cell in each list, which marks where the last real cell ends.
 */
#include "chart/control/timeline/TimelineLayout.h"
#include "chart/control/timeline/TimelineDates.h"
#include "chart/model/calendars/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

namespace rux::control {

using namespace TimelineDates;

namespace {

TimelineNames EnglishNames()
{
    TimelineNames names;
    names.longWeekdays = {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"};
    names.shortWeekdays = {L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa", L"Su"};
    names.longMonths = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                        L"July",    L"August",   L"September", L"October", L"November", L"December"};
    names.shortMonths = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                         L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    return names;
}

// Seven pixels per character: enough to decide long against short labels.
int FixedWidth(const std::wstring& text)
{
    return static_cast<int>(text.size()) * 7;
}

// The setters only store their values, so Recompute has to come after all three. Each call starts
// from empty cells and runs a full pass, which chooses long or short labels afresh.
TimelineCells Lay(TimelineLayout& layout, LONG type, LONG count, DATE start, int width, ICalendar* calendar = nullptr)
{
    layout.SetPeriodType(type);
    layout.SetPeriodCount(count);
    layout.SetStartDate(start);
    TimelineCells cells;
    layout.Recompute(cells, width, false, calendar, FixedWidth);
    return cells;
}

TEST(TimelineDatesTest, WeekNumbersAroundTheTurnOfTheYear)
{
    struct Case {
        CivilDate monday;
        WeekNumber expected;
    };
    const Case cases[] = {
        // 1 January 2019 is a Tuesday: its week starts on Monday 31 December 2018.
        {{2018, 12, 31}, {1, 1, 2019}},
        {{2018, 1, 1}, {1, 1, 2018}},
        // 1 January 2016 is a Friday: 28 December 2015 is week 53 of 2015.
        {{2015, 12, 28}, {53, 12, 2015}},
        {{2016, 1, 4}, {1, 1, 2016}},
        {{2024, 6, 17}, {25, 6, 2024}},
    };
    for (const Case& row : cases) {
        const DATE date = DateOf(row.monday.year, row.monday.month, row.monday.day);
        // Guards the table itself: a row whose date is not a Monday ends the test before its week
        // number is compared.
        ASSERT_EQ(IsoDayOfWeek(date), 1) << row.monday.year << "-" << row.monday.month << "-" << row.monday.day;
        const WeekNumber number = WeekNumberOf(date);
        EXPECT_EQ(number.week, row.expected.week) << row.monday.year << "-" << row.monday.month;
        EXPECT_EQ(number.month, row.expected.month) << row.monday.year << "-" << row.monday.month;
        EXPECT_EQ(number.year, row.expected.year) << row.monday.year << "-" << row.monday.month;
    }
}

TEST(TimelineDatesTest, CivilDatesAndMonthSteps)
{
    EXPECT_EQ(DateOf(1899, 12, 30), 0);
    EXPECT_EQ(DateOf(2007, 4, 9), rux::model::tests::Mon);
    const CivilDate civil = CivilOf(DateOf(2024, 2, 29) + 0.75);
    EXPECT_EQ(civil.year, 2024);
    EXPECT_EQ(civil.month, 2);
    EXPECT_EQ(civil.day, 29);
    EXPECT_EQ(AddMonthsClamped(DateOf(2023, 1, 31), 1), DateOf(2023, 2, 28));
    EXPECT_EQ(AddMonthsClamped(DateOf(2024, 2, 29), -12), DateOf(2023, 2, 28));
    EXPECT_EQ(WeekStartOf(DateOf(2024, 6, 23)), DateOf(2024, 6, 17)); // a Sunday
}

TEST(TimelineLayoutTest, RangesByPeriodType)
{
    struct Case {
        const char* name;
        LONG type;
        LONG count;
        DATE start;
        LONG subperiodType;
        DATE viewStart;
        DATE viewEnd;
        std::size_t periodCells;
        std::size_t subperiodCells;
        DATE firstSubperiodDate;
    };
    const DATE wednesday = DateOf(2024, 6, 19);
    // The view end is the last day shown, not the day after it: two days from the 19th end on the
    // 20th, with 2 x 24 hours plus the closing cell making 49. A period that is only partly in
    // view still counts, so one week from a Wednesday touches two weeks and has three period
    // cells. In the three-month row the weeks begin on Monday 17 June, before the view starts, and
    // 14 of them plus the closing cell make 15.
    const Case cases[] = {
        {"day view", ptDay, 2, DateOf(2024, 6, 19), stHour, DateOf(2024, 6, 19), DateOf(2024, 6, 20), 3, 49,
         DateOf(2024, 6, 19) - 1.0 / 24},
        {"week from a Wednesday", ptWeek, 1, wednesday + 0.5, stDay, wednesday, DateOf(2024, 6, 25), 3, 8, wednesday},
        {"month from 31 January of a leap year", ptMonth, 1, DateOf(2024, 1, 31), stDay, DateOf(2024, 1, 31),
         DateOf(2024, 2, 29), 3, 31, DateOf(2024, 1, 31)},
        {"three months in weeks", ptMonth, 3, wednesday, stWeek, wednesday, DateOf(2024, 9, 18), 5, 15,
         DateOf(2024, 6, 17)},
        {"year from 15 May", ptYear, 1, DateOf(2023, 5, 15), stMonth, DateOf(2023, 5, 1), DateOf(2024, 4, 30), 3, 13,
         0},
    };
    for (const Case& row : cases) {
        TimelineLayout layout(EnglishNames());
        const TimelineCells cells = Lay(layout, row.type, row.count, row.start, 700);
        EXPECT_EQ(layout.SubperiodType(), row.subperiodType) << row.name;
        EXPECT_EQ(layout.ViewStart(), row.viewStart) << row.name;
        EXPECT_EQ(layout.ViewEnd(), row.viewEnd) << row.name;
        EXPECT_EQ(cells.periods.size(), row.periodCells) << row.name;
        EXPECT_EQ(cells.subperiods.size(), row.subperiodCells) << row.name;
        // Zero in a row means that the first subperiod date is not checked.
        if (row.firstSubperiodDate != 0) {
            // An hour is 1/24 of a day, which a double cannot hold exactly, hence the tolerance.
            EXPECT_NEAR(cells.subperiods.front().date, row.firstSubperiodDate, 1e-9) << row.name;
        }
    }
}

TEST(TimelineLayoutTest, WeekFromAWednesdayStartsItsFirstPeriodLeftOfThePane)
{
    TimelineLayout layout(EnglishNames());
    const TimelineCells cells = Lay(layout, ptWeek, 1, DateOf(2024, 6, 19), 700);
    // The Monday before lies two days left: -2 x 700 / 7.
    EXPECT_EQ(cells.periods[0].x, -200);
    // The next Monday is five days after the Wednesday, at 100 pixels a day.
    EXPECT_EQ(cells.periods[1].x, 500);
    EXPECT_EQ(cells.subperiods[0].weekday, 3);
    EXPECT_EQ(cells.subperiods[0].x, 0);
    EXPECT_EQ(cells.subperiods[7].x, 700);
    EXPECT_EQ(cells.subperiods[6].label, L"Tuesday 25");
    // The week word does not come from EnglishNames but from the translator, which shows the key
    // when it has no translation.
    EXPECT_EQ(cells.periods[0].label, L" sWeek 25 - June 2024");
}

TEST(TimelineLayoutTest, DayPeriodsAreNamedFromMonday)
{
    TimelineLayout layout(EnglishNames());
    const TimelineCells cells = Lay(layout, ptDay, 2, DateOf(2024, 6, 17), 480);
    EXPECT_EQ(cells.periods[0].label, L"Monday - 17");
    EXPECT_EQ(cells.periods[1].label, L"Tuesday - 18");
    EXPECT_EQ(cells.subperiods[1].label, L"1");
}

// At 365 pixels for the 365 days of 2023 each day takes one pixel, so February starts at 31 and
// March at 31 + 28 = 59. Twelve equal cells would put February at 30 instead. The start of 10
// January is moved back to the first of the month.
TEST(TimelineLayoutTest, YearMonthsArePlacedByDays)
{
    TimelineLayout layout(EnglishNames());
    const TimelineCells cells = Lay(layout, ptYear, 1, DateOf(2023, 1, 10), 365);
    EXPECT_EQ(cells.subperiods[1].x, 31);
    EXPECT_EQ(cells.subperiods[2].x, 59);
    EXPECT_EQ(cells.subperiods[12].x, 365);
    EXPECT_EQ(cells.periods[0].label, L"2023");
}

// At 300 pixels a day gets about 42, too few for "Monday 17" at 9 x 7 = 63 but enough for "Mo 17"
// at 35. At 1400 a day gets 200, and even "Wednesday 19" needs only 84. The test writes lastWidth
// itself before each size-only pass.
TEST(TimelineLayoutTest, NarrowPanesShortenAllDayLabelsAndWideningRestoresThem)
{
    TimelineLayout layout(EnglishNames());
    TimelineCells cells = Lay(layout, ptWeek, 1, DateOf(2024, 6, 17), 300);
    cells.lastWidth = 300;
    EXPECT_TRUE(cells.shortLabels);
    EXPECT_EQ(cells.subperiods[0].label, L"Mo 17");
    EXPECT_EQ(cells.subperiods[6].label, L"Su 23");

    layout.Recompute(cells, 280, true, nullptr, FixedWidth);
    EXPECT_TRUE(cells.shortLabels) << "narrowing keeps the short labels";
    cells.lastWidth = 280;

    layout.Recompute(cells, 1400, true, nullptr, FixedWidth);
    EXPECT_FALSE(cells.shortLabels);
    EXPECT_EQ(cells.subperiods[0].label, L"Monday 17");
}

// Resizes each layout and then returns it to its first width, after which the labels must match
// those of the full pass. The widths are picked so that the week rows keep their form: 1200 / 7
// still fits the long names, while 320 / 7 still does not.
TEST(TimelineLayoutTest, SizeOnlyLayoutsKeepEveryLabel)
{
    struct Case {
        const char* name;
        LONG type;
        LONG count;
        int width;
        int resized;
    };
    const Case cases[] = {
        {"days and hours", ptDay, 1, 700, 900},
        {"week with long day names, narrowing", ptWeek, 1, 1400, 1200},
        {"week with short day names, widening", ptWeek, 1, 300, 320},
        {"month and days", ptMonth, 1, 700, 500},
        {"months and weeks", ptMonth, 2, 700, 900},
        {"year and months", ptYear, 1, 1400, 1300},
    };
    for (const Case& row : cases) {
        TimelineLayout layout(EnglishNames());
        const TimelineCells first = Lay(layout, row.type, row.count, DateOf(2024, 6, 17), row.width);
        TimelineCells cells = first;
        cells.lastWidth = row.width;
        layout.Recompute(cells, row.resized, true, nullptr, FixedWidth);
        layout.Recompute(cells, row.width, true, nullptr, FixedWidth);
        ASSERT_EQ(cells.periods.size(), first.periods.size()) << row.name;
        ASSERT_EQ(cells.subperiods.size(), first.subperiods.size()) << row.name;
        for (std::size_t index = 0; index + 1 < first.periods.size(); ++index)
            EXPECT_EQ(cells.periods[index].label, first.periods[index].label) << row.name << ", period " << index;
        for (std::size_t index = 0; index + 1 < first.subperiods.size(); ++index)
            EXPECT_EQ(cells.subperiods[index].label, first.subperiods[index].label)
                << row.name << ", subperiod " << index;
        // Two sets of empty labels would also compare equal, so these checks make sure that there
        // was text to keep.
        EXPECT_FALSE(cells.periods[0].label.empty()) << row.name;
        EXPECT_FALSE(cells.subperiods[0].label.empty()) << row.name;
    }
}

TEST(TimelineLayoutTest, DayMarksDescribeTheDayBefore)
{
    CComPtr<ICalendar> calendar = rux::model::tests::StandardCalendar();
    TimelineLayout layout(EnglishNames());
    const TimelineCells cells = Lay(layout, ptWeek, 1, rux::model::tests::Mon, 700, calendar);
    // Cell 0 is a Monday and looks back at Sunday, cells 1 to 5 look back at Monday to Friday, and
    // cell 6 at Saturday. The eighth value belongs to the closing cell, which carries a mark too,
    // for the Sunday before it.
    const int expected[] = {1, 0, 0, 0, 0, 0, 1, 1};
    for (std::size_t index = 0; index < 8; ++index)
        EXPECT_EQ(cells.subperiods[index].mark, expected[index]) << "cell " << index;
}

TEST(TimelineLayoutTest, HourMarksFollowTheWorkingHours)
{
    CComPtr<ICalendar> calendar = rux::model::tests::StandardCalendar();
    TimelineLayout layout(EnglishNames());
    const TimelineCells cells = Lay(layout, ptDay, 1, rux::model::tests::Mon, 240, calendar);
    // Cell h describes the hour before it: 08:00-09:00 is working time, 12:00-13:00 is not.
    EXPECT_EQ(cells.subperiods[8].mark, 0);
    // Here 1 falls on a working hour, whereas in the day marks above it falls on Saturday and
    // Sunday.
    EXPECT_EQ(cells.subperiods[9].mark, 1);
    EXPECT_EQ(cells.subperiods[13].mark, 0);
}

TEST(TimelineLayoutTest, StartMoves)
{
    TimelineLayout layout(EnglishNames());
    const DATE wednesday = DateOf(2024, 6, 19);
    struct Case {
        const char* name;
        LONG type;
        LONG count;
        DATE start;
        bool byPeriods;
        LONG delta;
        DATE expected;
    };
    // In week steps from a day that is not a Monday, zero does not mean staying put: 0 and 1 both
    // lead from Wednesday the 19th to Monday the 24th, and -1 leads to the 17th. Views made of
    // months also move to the first of a month, so 20 November plus three gives 1 February.
    const Case cases[] = {
        {"week view, one week on", ptWeek, 1, wednesday, true, 1, wednesday + 7},
        {"month view, end of month clamped", ptMonth, 1, DateOf(2024, 1, 31), true, 1, DateOf(2024, 2, 29)},
        {"year view, one year back", ptYear, 1, DateOf(2024, 3, 5), true, -1, DateOf(2023, 3, 1)},
        {"days, two back", ptWeek, 1, wednesday, false, -2, wednesday - 2},
        {"weeks off Monday, none goes to the next Monday", ptMonth, 2, wednesday, false, 0, DateOf(2024, 6, 24)},
        {"weeks off Monday, one back goes to its Monday", ptMonth, 2, wednesday, false, -1, DateOf(2024, 6, 17)},
        {"weeks off Monday, one on", ptMonth, 2, wednesday, false, 1, DateOf(2024, 6, 24)},
        {"months, three on", ptYear, 1, DateOf(2024, 11, 20), false, 3, DateOf(2025, 2, 1)},
    };
    for (const Case& row : cases) {
        // One layout serves all rows, since Lay replaces the type, count and start each time. The
        // width has no bearing on the dates compared here.
        Lay(layout, row.type, row.count, row.start, 100);
        DATE moved = 0;
        ASSERT_TRUE(row.byPeriods ? layout.StartAfterPeriods(row.delta, moved)
                                  : layout.StartAfterSubperiods(row.delta, moved))
            << row.name;
        EXPECT_EQ(moved, row.expected) << row.name;
    }
}

} // namespace

} // namespace rux::control
