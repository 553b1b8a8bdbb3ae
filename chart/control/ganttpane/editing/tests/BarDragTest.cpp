/*
 * Checks date snapping on its own and then whole bar drags. A drag test presses on a zone of a
 * bar, moves the cursor to an x position, and reads the mode, frame, percentage, tooltip or
 * planned edit that results. The drags run on one scale of 10 pixels a day, so a pixel distance
 * divided by ten is the shift in days. PlanDrop plans from the latest Move, which lets one drag be
 * dropped at several places in turn.
 */
#include "chart/control/ganttpane/editing/BarDrag.h"
#include "chart/control/ganttpane/editing/DragDates.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

// The hours are added as a fraction of a day after the conversion, so values such as 10.6 work.
DATE Date(int year, int month, int day, double hours = 0)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    DATE date = 0;
    SystemTimeToVariantTime(&st, &date);
    return date + hours / 24;
}

// Only left and right matter to these drags; the height is a fixed 20 pixels.
TaskBarRecord TaskBar(LONG left, LONG right, LONG percent = 0)
{
    TaskBarRecord r;
    r.rect = {left, 0, right, 20};
    r.percentComplete = percent;
    return r;
}

// One day is 10 pixels from x = 0 at 1 March 2023.
DragScale DayScale(RuxTimelineSubperiodType subperiod = stDay)
{
    // The last day counts in full, so first to first + 99 is 100 days over 1000 pixels.
    const DATE first = Date(2023, 3, 1);
    return {ChartDateScale(first, first + 99, 0, 1000), subperiod, 8};
}

} // namespace

// Runs SnapDate over a table of subperiods, then covers the stored form and the fallback for
// unusable hours.
TEST(DragDatesTest, SnappingBySubperiod)
{
    struct Case {
        const char* name;
        DATE date;
        bool fine;
        RuxTimelineSubperiodType subperiod;
        DATE snapped;
    };
    // Noon on 16 April is 15.5 days after 1 April but 14.5 before 1 May, so it goes forward. The
    // value 9 is no handled subperiod and must leave the date untouched.
    const Case cases[] = {
        {"month to next", Date(2023, 4, 16, 12), false, stMonth, Date(2023, 5, 1)},
        {"month halfway stays", Date(2023, 4, 16), false, stMonth, Date(2023, 4, 1)},
        {"month fine", Date(2023, 4, 16, 13), true, stMonth, Date(2023, 4, 17)},
        {"day to midnight", Date(2023, 3, 5, 13), false, stDay, Date(2023, 3, 6)},
        {"day fine eighths", Date(2023, 3, 5) + 0.3, true, stDay, Date(2023, 3, 5) + 2.0 / 8},
        {"week", Date(2023, 3, 5, 11), false, stWeek, Date(2023, 3, 5)},
        {"hour", Date(2023, 3, 5, 10.6), false, stHour, Date(2023, 3, 5, 11)},
        {"other", Date(2023, 3, 5, 10.6), false, static_cast<RuxTimelineSubperiodType>(9), Date(2023, 3, 5, 10.6)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DragDates::SnapDate(c.date, c.fine, c.subperiod, 8), c.snapped, 1e-9) << c.name;
    // A day cell's fraction is working time: 2/8 of the cell is 2 working hours.
    EXPECT_NEAR(DragDates::ToStoredDate(Date(2023, 3, 5) + 0.25, stDay, 8, nullptr), Date(2023, 3, 5, 2), 1e-9);
    // Without working hours in an hour view the next midnight is stored.
    EXPECT_DOUBLE_EQ(DragDates::ToStoredDate(Date(2023, 3, 5, 10), stHour, 8, nullptr), Date(2023, 3, 6));
    // A zero "daily" parameter does not divide by zero.
    EXPECT_NEAR(DragDates::SnapDate(Date(2023, 3, 5) + 0.3, true, stDay, 0), Date(2023, 3, 5) + 2.0 / 8, 1e-9);
}

// A press alone sets no mode for a move, so a click with a slightly shaky hand changes nothing.
TEST(BarDragTest, MoveStartsAfterMoreThanThreePixels)
{
    BarDrag drag;
    EXPECT_TRUE(drag.Press(100, BarZone::Bar, TaskBar(50, 150)));
    EXPECT_FALSE(drag.Move(103).started);
    EXPECT_EQ(drag.Mode(), DragMode::None);
    // Once started, the frame is shifted by the full distance from the press, here 4 pixels, with
    // the threshold not subtracted.
    const BarDrag::Step step = drag.Move(104);
    EXPECT_TRUE(step.started);
    EXPECT_EQ(drag.Mode(), DragMode::Move);
    EXPECT_EQ(drag.FrameRect().left, 54);
    EXPECT_EQ(drag.FrameRect().right, 154);

    // A bar with subtasks accepts the press but can't be moved, even 40 pixels on.
    TaskBarRecord group = TaskBar(50, 150);
    group.hasSubtasks = true;
    BarDrag groupDrag;
    EXPECT_TRUE(groupDrag.Press(100, BarZone::Bar, group));
    EXPECT_FALSE(groupDrag.Move(140).started);
    EXPECT_EQ(groupDrag.Mode(), DragMode::None);
}

// A move yields a Start edit only. The 21 pixels are 2.1 days, so 5 March becomes 7.1 March and
// snaps to the 7th; going back to the press point plans no edit.
TEST(BarDragTest, MoveDropKeepsTheDuration)
{
    BarDrag drag;
    TaskBarRecord bar = TaskBar(40, 90); // 5 March to 10 March
    drag.Press(60, BarZone::Bar, bar);
    drag.Move(81); // two days and a bit later
    const DropEdit edit = drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), false);
    EXPECT_EQ(edit.kind, DropEdit::Start);
    EXPECT_DOUBLE_EQ(edit.date, Date(2023, 3, 7));
    drag.Move(60);
    EXPECT_EQ(drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), false).kind, DropEdit::None);
}

// A stored end of 9 March names the last day, while the bar's right edge lies at the following
// midnight, x = 90. A drop on midnight is therefore stored as the day before.
TEST(BarDragTest, EndDrops)
{
    BarDrag drag;
    drag.Press(90, BarZone::End, TaskBar(40, 90)); // 5 March to the end of 9 March
    EXPECT_EQ(drag.Mode(), DragMode::End);
    drag.Move(91); // dropped on midnight of 10 March: unchanged
    EXPECT_EQ(drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), false).kind, DropEdit::None);
    drag.Move(110); // midnight of 12 March stores 11 March
    DropEdit edit = drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), false);
    EXPECT_EQ(edit.kind, DropEdit::End);
    EXPECT_DOUBLE_EQ(edit.date, Date(2023, 3, 11));
    drag.Move(0); // far left of the start: the frame stays a pixel wide, the drop is refused
    EXPECT_EQ(drag.FrameRect().right, drag.FrameRect().left + 1);
    EXPECT_EQ(drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), false).kind, DropEdit::None);
    drag.Move(87); // Alt: 0.7 of the 9 March cell snaps to 6/8, stored as 6 working hours
    edit = drag.PlanDrop(Date(2023, 3, 5), Date(2023, 3, 9), nullptr, DayScale(), true);
    EXPECT_EQ(edit.kind, DropEdit::End);
    EXPECT_NEAR(edit.date, Date(2023, 3, 9, 6), 1e-9);
}

// At x = 91 the cursor is 41 pixels into a bar 102 wide, which reads as 40 percent. Positions
// beyond either end are held at 100 and 0.
TEST(BarDragTest, PercentDragClampsAndSurvivesNarrowBars)
{
    BarDrag drag;
    drag.Press(51, BarZone::Progress, TaskBar(50, 152, 0));
    EXPECT_EQ(drag.Mode(), DragMode::Percent);
    drag.Move(91);
    EXPECT_EQ(drag.Percent(), 40);
    EXPECT_EQ(drag.TooltipText(DayScale(), false), L"40 %");
    drag.Move(400);
    EXPECT_EQ(drag.Percent(), 100);
    EXPECT_EQ(drag.TooltipText(DayScale(), false), L"100 %");
    drag.Move(-400);
    EXPECT_EQ(drag.Percent(), 0);
    // The dates can be zero because this drop edits the percentage. An edit is planned even though
    // 0 equals the bar's initial value.
    const DropEdit edit = drag.PlanDrop(0, 0, nullptr, DayScale(), false);
    EXPECT_EQ(edit.kind, DropEdit::Percent);
    EXPECT_EQ(edit.percent, 0);

    // A bar 2 pixels wide leaves no room to measure, so the percentage it had is kept.
    BarDrag narrow;
    narrow.Press(51, BarZone::Progress, TaskBar(50, 52, 30));
    narrow.Move(60);
    EXPECT_EQ(narrow.Percent(), 30);
}

// Twenty pixels shift both dates by two days. The tooltip gives the end as the bar's right edge,
// not as the last day, and day cells add the working hours.
TEST(BarDragTest, TooltipShowsTheDraggedDates)
{
    BarDrag drag;
    TaskBarRecord bar = TaskBar(40, 90);
    bar.start = Date(2023, 3, 5);
    bar.end = Date(2023, 3, 10);
    drag.Press(60, BarZone::Bar, bar);
    drag.Move(80);
    // The date text depends on the locale, so it is fixed before the texts are compared.
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    EXPECT_EQ(drag.TooltipText(DayScale(stWeek), false), L"3/7/2023 ... 3/12/2023");
    EXPECT_EQ(drag.TooltipText(DayScale(stDay), false), L"3/7/2023 + 0h ... 3/12/2023 + 0h");
}

} // namespace rux::control
