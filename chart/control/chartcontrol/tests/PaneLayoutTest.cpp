// Where the chart page's windows go for each combination of shown panes, and
// the splitter's limits.

#include "chart/control/chartcontrol/PaneLayout.h"

#include <gtest/gtest.h>

namespace rux::control {

namespace {

// RECT brings no equality operator, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PaneLayoutTest, PanesShareThePageAroundTheSplitter)
{
    const RECT page{0, 0, 800, 400};
    // Only the left and right edges matter to the expected results: the tree ends at 300 and the
    // chart starts at 304, while both run down to 400 although this splitter stops at 10.
    const RECT splitter{300, 0, 304, 10};
    struct Case {
        const char* what;
        PaneVisibility shown;
        LONG timeline;
        RECT tree, pane, title;
        // A rectangle is compared only when its flag is true, so the empty ones below are
        // placeholders and not expected positions.
        bool treeMoved, paneMoved, titleMoved;
    } cases[] = {
        {"both panes, timeline 40",
         {true, true, true},
         40,
         {0, 20, 300, 400},
         {304, 0, 800, 400},
         {0, 0, 300, 20},
         true,
         true,
         true},
        {"both panes, no timeline",
         {true, true, false},
         0,
         {0, 0, 300, 400},
         {304, 0, 800, 400},
         {0, 0, 300, 0},
         true,
         true,
         true},
        {"tree only", {true, false, true}, 40, {0, 0, 800, 400}, {}, {}, true, false, false},
        {"chart only", {false, true, true}, 40, {}, {0, 0, 800, 400}, {}, false, true, false},
    };
    // With a timeline of 40 the title takes 0 to 20 and the tree starts at 20, half the timeline's
    // height. With 0 the title is empty but still counts as moved. A pane shown alone gets the
    // whole page, and the title stays put.
    for (const Case& c : cases) {
        const PaneRects rects = PaneLayout::Arrange(page, splitter, c.timeline, c.shown);
        EXPECT_EQ(rects.treePaneMoved, c.treeMoved) << c.what;
        EXPECT_EQ(rects.paneMoved, c.paneMoved) << c.what;
        EXPECT_EQ(rects.titleMoved, c.titleMoved) << c.what;
        if (c.treeMoved) {
            EXPECT_TRUE(Same(rects.treePane, c.tree)) << c.what;
        }
        if (c.paneMoved) {
            EXPECT_TRUE(Same(rects.pane, c.pane)) << c.what;
        }
        if (c.titleMoved) {
            EXPECT_TRUE(Same(rects.chartTitle, c.title)) << c.what;
        }
    }
}

TEST(PaneLayoutTest, SplitterKeepsTenPixelsOnEitherSide)
{
    const RECT page{0, 0, 800, 400};
    // The right limit is 800 - 10 = 790, so a splitter 4 wide ends up at 786 to 790. Its top and
    // bottom are stretched to the page's in each case.
    EXPECT_TRUE(Same(PaneLayout::ClampSplitterRect(page, RECT{787, 5, 791, 9}), RECT{786, 0, 790, 400}));
    EXPECT_TRUE(Same(PaneLayout::ClampSplitterRect(page, RECT{3, 0, 7, 9}), RECT{10, 0, 14, 400}));
    EXPECT_TRUE(Same(PaneLayout::ClampSplitterRect(page, RECT{300, 0, 304, 9}), RECT{300, 0, 304, 400}));

    const RECT splitter{300, 0, 304, 400};
    const RECT tree{0, 16, 300, 400};
    // A delta of -295 would put the left edge at 5, so it is cut to -290, which leaves 10. A delta
    // of 495 would put the right edge at 799, so 486 stops it at 790.
    EXPECT_EQ(PaneLayout::CorrectSplitterDelta(-295, splitter, tree, page), -290);
    EXPECT_EQ(PaneLayout::CorrectSplitterDelta(495, splitter, tree, page), 486);
    EXPECT_EQ(PaneLayout::CorrectSplitterDelta(50, splitter, tree, page), 50);
}

} // namespace

} // namespace rux::control
