// The month/year drop list's rows, choice and scrolling.

#include "controls/monthcalendar/MonthYearDropModel.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::monthcalendar {
namespace {

// Writes the rows from top to bottom as month/year. A space follows each one, so the expected
// strings end in a space too.
std::string Months(const MonthYearDropModel& list)
{
    std::string months;
    for (int row = 0; row < list.RowCount(); ++row) {
        int month = 0;
        int year = 0;
        list.RowMonth(row, &month, &year);
        months += std::to_string(month) + "/" + std::to_string(year) + " ";
    }
    return months;
}

TEST(MonthYearDropModelTest, RowsAroundTheClickedMonthAndTheChoiceUnderTheMouse)
{
    MonthYearDropModel list(1, 2020);
    list.SetMonthAndYear(4, 2007);
    EXPECT_EQ(Months(list), "1/2007 2/2007 3/2007 4/2007 5/2007 6/2007 7/2007 ");
    // With rows 15 pixels high, y is 52 and 52 / 15 gives row 3, the middle of the seven.
    EXPECT_EQ(list.ChooseAt(3 * 15 + 7, 15), 3) << "laid out with its middle under the mouse";
    EXPECT_EQ(list.ChosenMonth(), 4);
    EXPECT_EQ(list.ChosenYear(), 2007);
    list.ChooseAt(-30, 15);
    EXPECT_EQ(list.ChosenMonth(), 1) << "above the list counts as the first row";
    // 500 / 15 would be row 33; the choice is held at the last row, 6.
    list.ChooseAt(500, 15);
    EXPECT_EQ(list.ChosenMonth(), 7) << "below it as the last";
    // 4 is even and 2 is too small, so both are refused and the list keeps its seven rows.
    list.SetRowCount(4);
    list.SetRowCount(2);
    EXPECT_EQ(list.RowCount(), 7);
    list.SetRowCount(3);
    list.SetMonthAndYear(1, 2008);
    // The middle one of three rows is January 2008, so the row above it falls in the year before.
    EXPECT_EQ(Months(list), "12/2007 1/2008 2/2008 ");
    // Month 0 and year 99 are both out of range, so neither part of the centre changes.
    list.SetMonthAndYear(0, 99);
    EXPECT_EQ(list.CentreMonth(), 1);
    EXPECT_EQ(list.CentreYear(), 2008);
}

TEST(MonthYearDropModelTest, HoldingTheMouseOutsideTurnsMonthsAndStopsAtTheYearLimits)
{
    struct Case {
        const char* name;
        int startMonth;
        int startYear;
        int above;
        int below;
        int ticks;
        int month;
        int year;
    };
    // The distance sets the pace: 5 pixels give one month after ten ticks, 20 pixels give two
    // months after five. In the last two cases 50 ticks would make ten steps of two months, but
    // the first step reaches the year limit and the others change nothing.
    const Case cases[] = {
        {"5 below: nine ticks turn nothing", 4, 2007, 0, 5, 9, 4, 2007},
        {"5 below: ten ticks turn one month", 4, 2007, 0, 5, 10, 5, 2007},
        {"20 below: five ticks turn two", 4, 2007, 0, 20, 5, 6, 2007},
        {"20 above: five ticks turn two back", 1, 2007, 20, 0, 5, 11, 2006},
        {"back stops in December of the year 100", 2, 101, 20, 0, 50, 12, 100},
        {"forward stops in January of the year 9999", 11, 9998, 0, 20, 50, 1, 9999},
    };
    for (const Case& row : cases) {
        MonthYearDropModel list(row.startMonth, row.startYear);
        for (int tick = 0; tick < row.ticks; ++tick)
            list.Track(row.above, row.below);
        EXPECT_EQ(list.CentreMonth(), row.month) << row.name;
        EXPECT_EQ(list.CentreYear(), row.year) << row.name;
    }
    MonthYearDropModel list(4, 2007);
    for (int tick = 0; tick < 9; ++tick)
        list.Track(0, 5);
    // One tick inside the list clears the nine counted so far, so the tick after it is the first
    // again and not the tenth.
    list.Track(0, 0);
    list.Track(0, 5);
    EXPECT_EQ(list.CentreMonth(), 4) << "coming back inside starts the count again";
}

} // namespace
} // namespace rux::monthcalendar
