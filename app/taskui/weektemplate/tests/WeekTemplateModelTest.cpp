// The week grid without a window: drags in every direction and past the
// grid's edges, the legend samples, the top row's weekday, and the check of a
// week's working periods.

#include "app/taskui/weektemplate/WeekTemplateModel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace rux::weektemplate {
namespace {

// The grid client area of the dialog: cells 10 x 27 pixels from (80, 30).
const GridLayout kLayout = GridLayout::For(510, 230);

// For hour 2 of row 1 the cell is (100, 57) to (109, 83) and the point (104, 70), which CellAt
// turns back into 24 / 10 = 2 and 40 / 27 = 1.
POINT CellCentre(int hour, int row)
{
    const RECT cell = kLayout.CellRect(hour, row);
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// The working sample spans (345, 95) to (375, 110) in this layout, so its centre is (360, 102),
// clear of the cells, which end at x = 320.
POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Leaves the selection standing without changing an hour, provided the drag starts on the grid; a
// ClickSample has to follow to write it.
void Drag(WeekTemplateModel& model, POINT from, POINT to)
{
    model.ButtonDown(kLayout, from);
    model.MouseMove(kLayout, to);
    model.ButtonUp();
}

// The press writes the current selection and the release clears it, so a second click in a row
// changes nothing.
void ClickSample(WeekTemplateModel& model, const RECT& sample)
{
    model.ButtonDown(kLayout, Centre(sample));
    model.ButtonUp();
}

// The working cells as (weekday, hour).
std::set<std::pair<int, int>> Working(const WeekTemplateModel& model)
{
    std::set<std::pair<int, int>> cells;
    // Walks the whole week, so that an hour set by mistake outside the expected block also shows
    // up in a comparison.
    for (int weekday = 0; weekday < WeekTemplateModel::Days; ++weekday)
        for (int hour = 0; hour < WeekTemplateModel::Hours; ++hour)
            if (model.GetHour(weekday, hour))
                cells.insert({weekday, hour});
    return cells;
}

// Both ends are included, unlike the half-open hours of SetHours: Block(2, 2, 0, 23) matches
// SetHours(2, 0, 24, 1).
std::set<std::pair<int, int>> Block(int firstWeekday, int lastWeekday, int firstHour, int lastHour)
{
    std::set<std::pair<int, int>> cells;
    for (int weekday = firstWeekday; weekday <= lastWeekday; ++weekday)
        for (int hour = firstHour; hour <= lastHour; ++hour)
            cells.insert({weekday, hour});
    return cells;
}

TEST(WeekTemplateModelTest, ADragSelectsTheSameBlockInEveryDirectionAndStopsAtTheGridsEdges)
{
    // x = 320 and y = 219, one step past the last cell's own pixels, yet still accepted by InGrid.
    const int right = GridLayout::Left + 24 * kLayout.cellWidth;
    const int bottom = GridLayout::Top + 7 * kLayout.cellHeight;
    struct Row {
        const char* what;
        POINT from;
        POINT to;
        std::set<std::pair<int, int>> block; // Monday-first locale: row = weekday
    };
    // The points beyond the edges rely on clamping: x = 620 gives column 54, held at 23, and x =
    // -50 gives column -13, held at 0. The last row starts at (320, 219), where column 24 and row
    // 7 become 23 and 6.
    const Row rows[] = {
        {"top-left to bottom-right", CellCentre(2, 1), CellCentre(5, 3), Block(1, 3, 2, 5)},
        {"bottom-right to top-left", CellCentre(5, 3), CellCentre(2, 1), Block(1, 3, 2, 5)},
        {"past the right and bottom edges", CellCentre(20, 4), POINT{right + 300, bottom + 300}, Block(4, 6, 20, 23)},
        {"past the left and top edges", CellCentre(3, 2), POINT{-50, -80}, Block(0, 2, 0, 3)},
        {"pressed on the grid's last pixel", POINT{right, bottom}, POINT{right, bottom}, Block(6, 6, 23, 23)},
    };
    for (const Row& row : rows) {
        // A new model for each row, as the painted hours would otherwise add up.
        WeekTemplateModel model(0);
        Drag(model, row.from, row.to);
        EXPECT_TRUE(model.HasSelection()) << row.what << ": a dragged selection stays after the button";
        ClickSample(model, kLayout.workingSample);
        EXPECT_EQ(Working(model), row.block) << row.what;
        EXPECT_FALSE(model.HasSelection()) << row.what << ": a sample click ends the selection";
    }
}

TEST(WeekTemplateModelTest, SamplesSetOnlyTheSelectionAndTheRightButtonClearsIt)
{
    WeekTemplateModel model(0);
    ClickSample(model, kLayout.workingSample);
    EXPECT_TRUE(Working(model).empty()) << "a sample without a selection changes nothing";

    // Fills all of Wednesday, so that the clearing drag over 8 to 11 has working hours on both
    // sides to leave alone.
    model.SetHours(2, 0, 24, 1);
    Drag(model, CellCentre(8, 2), CellCentre(11, 2));
    ClickSample(model, kLayout.notWorkingSample);
    // What remains is 0 to 7 and 12 to 23, on Wednesday only.
    auto expected = Block(2, 2, 0, 23);
    for (int hour = 8; hour <= 11; ++hour)
        expected.erase({2, hour});
    EXPECT_EQ(Working(model), expected);

    Drag(model, CellCentre(0, 0), CellCentre(1, 0));
    // Comes between the drag and the sample click; without it the click would add Monday 0 and 1
    // to the working hours.
    model.RightButtonDown();
    ClickSample(model, kLayout.workingSample);
    EXPECT_EQ(Working(model), expected) << "the right button dropped the selection";
}

TEST(WeekTemplateModelTest, TheTopRowIsTheLocalesFirstDayOfTheWeek)
{
    // With Sunday (6) on top, row 0 is weekday 6 and row 1 wraps round to 7 % 7 = 0.
    WeekTemplateModel sundayFirst(6);
    EXPECT_EQ(sundayFirst.WeekdayOfRow(0), 6);
    EXPECT_EQ(sundayFirst.WeekdayOfRow(1), 0);
    // The drag is given in rows and the result read by weekday, so this also covers the conversion
    // made when the selection is written.
    Drag(sundayFirst, CellCentre(9, 0), CellCentre(10, 0));
    ClickSample(sundayFirst, kLayout.workingSample);
    EXPECT_EQ(Working(sundayFirst), Block(6, 6, 9, 10));
}

TEST(WeekTemplateModelTest, SetHoursIgnoresRangesOutsideTheWeek)
{
    WeekTemplateModel model(0);
    // The calls try, in turn, a weekday past Sunday, a start at 24, an end of 25, an empty range
    // and a negative start. The end of 25 shows that a range is refused whole: hours 5 to 23 stay
    // unset too.
    model.SetHours(7, 0, 24, 1);
    model.SetHours(0, 24, 24, 1);
    model.SetHours(0, 5, 25, 1);
    model.SetHours(0, 9, 9, 1);
    model.SetHours(0, -1, 3, 1);
    EXPECT_TRUE(Working(model).empty());
    // Reading outside the week gives 0 rather than touching the array.
    EXPECT_EQ(model.GetHour(7, 0), 0);
    EXPECT_EQ(model.GetHour(0, 24), 0);
}

TEST(WeekTemplateModelTest, AWeekNeedsAWorkingHourAndAtMostThreePeriodsADay)
{
    // The end hour is not included, as in SetHours: {2, 8, 12} covers Wednesday 8 to 11.
    struct Period {
        int weekday;
        int from;
        int to;
    };
    struct Row {
        const char* what;
        std::vector<Period> periods;
        WeekCheck expected;
    };
    // The limit is per day, so six periods over two days pass when each day has three. Monday
    // 22-24 and Tuesday 0-2 touch at midnight but count once for each day, and a full day is a
    // single period.
    const Row rows[] = {
        {"no working hour", {}, WeekCheck::NoWorkingHour},
        {"three periods", {{2, 8, 12}, {2, 13, 17}, {2, 18, 20}}, WeekCheck::Accepted},
        {"four periods", {{2, 8, 12}, {2, 13, 17}, {2, 18, 20}, {2, 21, 22}}, WeekCheck::TooManyPeriods},
        {"only Sunday", {{6, 9, 13}}, WeekCheck::Accepted},
        {"across midnight, three each side",
         {{0, 1, 2}, {0, 4, 5}, {0, 22, 24}, {1, 0, 2}, {1, 4, 5}, {1, 7, 8}},
         WeekCheck::Accepted},
        {"the whole day", {{3, 0, 24}}, WeekCheck::Accepted},
    };
    for (const Row& row : rows) {
        WeekTemplateModel model(0);
        // SetHours only touches its own range, so the periods of a row build up side by side in
        // one model.
        for (const Period& period : row.periods)
            model.SetHours(period.weekday, period.from, period.to, 1);
        EXPECT_EQ(model.Check(), row.expected) << row.what;
    }
    // The same night shift counted directly: each day sees its own part as one period, because
    // counting starts afresh at hour 0.
    WeekTemplateModel night(0);
    night.SetHours(0, 22, 24, 1);
    night.SetHours(1, 0, 2, 1);
    EXPECT_EQ(night.CountPeriods(0), 1);
    EXPECT_EQ(night.CountPeriods(1), 1);
}

} // namespace
} // namespace rux::weektemplate
