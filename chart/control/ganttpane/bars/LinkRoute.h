#pragma once
// The route of a dependency line between two bars: right-angled segments from
// the source bar to the dependent bar, ending in an arrow head.

#include "chart/control/ganttpane/bars/ChartSizes.h"
#include "chart/control/ganttpane/bars/TaskBarRecord.h"

#include <vector>

namespace rux::control {

inline constexpr LONG kLinkStub = 8; // on screen, in pixels

enum class ArrowDirection { None, Right, Left, Down, Up };

struct LinkRoute {
    std::vector<POINT> points; // empty when the type draws nothing
    ArrowDirection arrow = ArrowDirection::None;
    POINT tip{};
};

// Routes a link of the given dependency type; yOffset is added to the records'
// rows (the top of the drawing rectangle); sizes give the bars' shapes and the
// length of the lines leaving and entering them (the screen's, or a page's).
LinkRoute RouteLink(LONG type, const TaskBarRecord& source, const TaskBarRecord& dependent, LONG yOffset,
                    const ChartSizes& sizes = {});

// False when no line of a link between the two bars can reach the rectangle:
// a route stays between the two rows and a few pixels beside the bars.
bool LinkMayReach(const TaskBarRecord& source, const TaskBarRecord& dependent, LONG yOffset, const RECT& rect,
                  LONG stub = kLinkStub);

// The 1-pixel lines of an arrow head as (from, to) pairs, `to` exclusive as
// line drawing leaves the last pixel out: one per pixel of its length, the
// screen's head five long and four wide on each side.
std::vector<std::pair<POINT, POINT>> ArrowHeadLines(ArrowDirection direction, POINT tip, LONG length = 5,
                                                    LONG halfWidth = 4);

} // namespace rux::control
