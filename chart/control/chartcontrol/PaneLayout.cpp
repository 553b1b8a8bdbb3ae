/*
 * Divides the page between the tree side and the chart side along a splitter, which Arrange clamps
 * before it cuts the page, while CorrectSplitterDelta limits a drag before it is applied.
 */
#include "chart/control/chartcontrol/PaneLayout.h"

namespace rux::control {

RECT PaneLayout::ClampSplitterRect(const RECT& page, RECT splitter)
{
    // On a page from 0 to 800, a splitter at 795..799 goes to 786..790. The right side is tested
    // first and wins when both are too close.
    if (page.right - splitter.right < 10) {
        splitter.right = page.right - 10;
        splitter.left = page.right - 14;
    } else if (splitter.left - page.left < 10) {
        splitter.left = page.left + 10;
        splitter.right = page.left + 14;
    }
    splitter.top = 0;
    splitter.bottom = page.bottom;
    return splitter;
}

PaneRects PaneLayout::Arrange(const RECT& page, const RECT& splitter, LONG timelineHeight, const PaneVisibility& shown)
{
    PaneRects rects;
    // The title gets half the timeline's height: 41 gives 20, and 0 leaves it empty with the tree
    // at the page top.
    const LONG half = timelineHeight / 2;
    if (shown.tree && shown.chart) {
        const RECT s = ClampSplitterRect(page, splitter);
        rects.splitter = s;
        rects.pane = RECT{s.right, page.top, page.right, page.bottom};
        rects.chartTitle = RECT{page.left, page.top, s.left, page.top + half};
        rects.treePane = RECT{page.left, page.top + half, s.left, page.bottom};
        rects.splitterMoved = rects.paneMoved = rects.titleMoved = rects.treePaneMoved = true;
    } else if (shown.tree) {
        rects.treePane = page;
        rects.treePaneMoved = true;
    } else {
        // Also taken when neither pane is shown.
        rects.pane = page;
        rects.paneMoved = true;
    }
    return rects;
}

LONG PaneLayout::CorrectSplitterDelta(LONG delta, const RECT& splitter, const RECT& tree, const RECT& page)
{
    // With tree.left 0 and splitter.left 330, a delta of -400 becomes -320, so the splitter stops
    // at 10.
    if (splitter.left + delta < tree.left + 10)
        return tree.left - splitter.left + 10;
    if (page.right - delta - splitter.right < 10)
        return page.right - splitter.right - 10;
    return delta;
}

} // namespace rux::control
