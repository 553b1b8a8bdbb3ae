// Next and Previous of the sheet preview as a table, and the zoom choices.

#include "app/options/sheetpreview/PreviewPaging.h"

#include <gtest/gtest.h>

namespace rux::options {

namespace {

// Turns a three-way state into a word for the table. An empty optional becomes "kept", which a
// plain bool could not tell apart from "unusable".
std::string Usable(const std::optional<bool>& state)
{
    return state ? (*state ? "usable" : "unusable") : "kept";
}

} // namespace

TEST(PreviewPagingTest, NextAndPreviousMoveByThePagesInViewWithinTheSheet)
{
    struct Case {
        const char* name;
        bool next;
        // The page before the step, the sheet's page count and the number of pages shown at once,
        // which is also the step's width.
        LONG page, count, inView;
        LONG to;
        const char *nextState, *previousState;
    };
    // With two in view, page 1 of 4 steps to 1 + 2 = 3; pages 3 and 4 are then showing, so Next
    // becomes unusable. From page 3 the sum is 5, past the count, so the step stops at 4.
    const Case cases[] = {
        {"next of four, one in view", true, 1, 4, 1, 2, "usable", "usable"},
        {"next onto the last page", true, 3, 4, 1, 4, "unusable", "usable"},
        {"two in view from page 1 show 3 and 4", true, 1, 4, 2, 3, "unusable", "usable"},
        {"two in view at page 3 of 4: no page 5", true, 3, 4, 2, 4, "unusable", "usable"},
        {"six in view of a one-page sheet", true, 1, 1, 6, 1, "unusable", "usable"},
        {"past the end nothing moves", true, 5, 4, 1, 5, "unusable", "kept"},
        {"previous from 3 by two", false, 3, 4, 2, 1, "usable", "unusable"},
        {"previous from 2 by two stays on page 1", false, 2, 4, 2, 1, "usable", "unusable"},
        {"previous from 4 by one", false, 4, 4, 1, 3, "usable", "usable"},
        {"previous on page 1", false, 1, 4, 1, 1, "kept", "unusable"},
    };
    for (const Case& c : cases) {
        // Only the step forward takes the page count; the step back is bounded by page 1 alone.
        const PageStep step = c.next ? StepNext(c.page, c.count, c.inView) : StepPrevious(c.page, c.inView);
        EXPECT_EQ(step.page, c.to) << c.name;
        EXPECT_EQ(Usable(step.nextUsable), c.nextState) << c.name;
        EXPECT_EQ(Usable(step.previousUsable), c.previousState) << c.name;
    }
}

TEST(PreviewPagingTest, ZoomChoicesSetTheModeAndItsValuesAndOthersNothing)
{
    struct Case {
        int choice;
        LONG mode;
        // These compare with value_or(0), so a 0 here stands for an optional left empty.
        LONG percent, across, down; // 0: not set
    };
    const Case cases[] = {{0, 2, 200, 0, 0}, {6, 2, 10, 0, 0}, {7, 3, 0, 0, 0},  {8, 4, 0, 0, 0},
                          {9, 0, 0, 0, 0},   {10, 5, 0, 2, 1}, {11, 5, 0, 3, 1}, {13, 5, 0, 3, 2}};
    for (const Case& c : cases) {
        const auto zoom = ZoomOfChoice(c.choice);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(zoom) << c.choice;
        EXPECT_EQ(zoom->mode, c.mode) << c.choice;
        EXPECT_EQ(zoom->percent.value_or(0), c.percent) << c.choice;
        EXPECT_EQ(zoom->across.value_or(0), c.across) << c.choice;
        EXPECT_EQ(zoom->down.value_or(0), c.down) << c.choice;
    }
    // -1 and 14 lie just outside the choices 0 to 13.
    EXPECT_FALSE(ZoomOfChoice(-1));
    EXPECT_FALSE(ZoomOfChoice(14));
    EXPECT_STREQ(ZoomChoiceText(8), L"Page Height");
}

} // namespace rux::options
