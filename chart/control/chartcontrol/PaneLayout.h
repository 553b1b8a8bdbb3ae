#pragma once
// Where the chart page's windows go: the chart title and the task tree on the
// left of the splitter, the Gantt chart pane on its right. Pure geometry, so
// that the rules are tested without windows.

#include "platform/base/WinGeometry.h"

namespace rux::control {

struct PaneVisibility {
    bool tree = true;
    bool chart = true;
    bool timeline = true;
};

struct PaneRects {
    RECT splitter{};
    RECT pane{};
    RECT chartTitle{};
    RECT treePane{};
    bool splitterMoved = false; // both panes shown: splitter, pane, title and tree pane are placed
    bool paneMoved = false;
    bool titleMoved = false;
    bool treePaneMoved = false;
};

class PaneLayout {
public:
    // Keeps the splitter 10 pixels from either side of the page, 4 pixels wide
    // when it is put back, and as high as the page.
    static RECT ClampSplitterRect(const RECT& page, RECT splitter);
    // The rectangles for the page's client rectangle, the splitter's current
    // rectangle and the timeline's height (0 when hidden).
    static PaneRects Arrange(const RECT& page, const RECT& splitter, LONG timelineHeight, const PaneVisibility& shown);
    // A splitter drag by delta corrected so that the tree keeps 10 pixels and so does the chart side.
    static LONG CorrectSplitterDelta(LONG delta, const RECT& splitter, const RECT& tree, const RECT& page);
};

} // namespace rux::control
