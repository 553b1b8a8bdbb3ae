/*
 * Works out the polyline and arrow head of a link between two bars. RouteLink shifts both records
 * by the vertical offset, gathers their rectangles in Ends and hands them to the routine for the
 * link type, which fills in the points, the arrow's direction and its tip. LinkMayReach is a cheap
 * test on row rectangles that needs no route, and ArrowHeadLines turns a direction and tip into
 * the lines that fill the head.
 */
#include "chart/control/ganttpane/bars/LinkRoute.h"

#include "chart/control/ganttpane/bars/BarGeometry.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <algorithm>

namespace rux::control {

namespace {

RECT Shifted(RECT r, LONG dy)
{
    r.top += dy;
    r.bottom += dy;
    return r;
}

LONG RowMiddle(const RECT& row)
{
    return row.top + (row.bottom - row.top) / 2;
}

// s and d are the bar rectangles of source and dependent, rs and rd their whole rows, ys and yd
// the row middles where lines leave and arrive.
struct Ends {
    RECT s, d, rs, rd;
    LONG ys, yd;
    LONG stub;
};

void RouteStartToStart(const Ends& e, LinkRoute& route)
{
    // The vertical run stands one stub left of the bar that starts first: lefts of 50 and 80 with
    // a stub of 8 put it at 42.
    const LONG x0 = std::min(e.s.left, e.d.left) - e.stub;
    route.points = {{e.s.left - 1, e.ys}, {x0, e.ys}, {x0, e.yd}, {e.d.left, e.yd}};
    route.arrow = ArrowDirection::Right;
    route.tip = {e.d.left - 1, e.yd};
}

void RouteStartToFinish(const Ends& e, LinkRoute& route)
{
    LONG x = e.s.left - e.stub;
    route.points = {{e.s.left - 1, e.ys}, {x, e.ys}};
    const LONG edge = e.d.right + e.stub - 1;
    // The line must enter the dependent's end from the right. If the source's stub is not far
    // enough right, the route runs along the source row's edge, on the side facing the dependent,
    // to a point beyond that end. With a stub of 8, a source starting at 100 and a dependent
    // ending at 100 give x = 92 and edge = 107, so it detours.
    if (x < edge) {
        const LONG yb = e.ys < e.yd ? e.rs.bottom - 1 : e.rs.top;
        route.points.push_back({x, yb});
        route.points.push_back({edge, yb});
        x = edge;
    }
    route.points.push_back({x, e.yd});
    route.points.push_back({e.d.right - 1, e.yd});
    route.arrow = ArrowDirection::Left;
    route.tip = {e.d.right, e.yd};
}

void RouteFinishToStart(const Ends& e, LinkRoute& route)
{
    const LONG x = std::max(e.s.right + e.stub - 1, e.rd.left);
    route.points = {{e.s.right, e.ys}, {x, e.ys}};
    // Little or no overlap in time lets the line drop straight onto the dependent's bar. With a
    // stub of 8 and the dependent's row starting at 80, a source ending at 50 gives x = 80, below
    // 88, so the arrow points down or up. A source ending at 100 gives x = 107, and the line goes
    // back along the row edge to enter from the left.
    if (x < e.rd.left + e.stub) {
        if (e.ys < e.yd) {
            route.points.push_back({x, e.d.top});
            route.arrow = ArrowDirection::Down;
            route.tip = {x, e.d.top - 1};
        } else {
            route.points.push_back({x, e.d.bottom - 1});
            route.arrow = ArrowDirection::Up;
            route.tip = {x, e.d.bottom};
        }
        return;
    }
    const LONG yb = e.ys < e.yd ? e.rs.bottom - 1 : e.rs.top;
    const LONG xd = e.d.left - e.stub;
    route.points.insert(route.points.end(), {{x, yb}, {xd, yb}, {xd, e.yd}, {e.d.left, e.yd}});
    route.arrow = ArrowDirection::Right;
    route.tip = {e.d.left - 1, e.yd};
}

void RouteFinishToFinish(const Ends& e, LinkRoute& route)
{
    // The vertical run clears whichever bar ends later: ends of 50 and 80 with a stub of 8 put it
    // at 87.
    const LONG x = std::max(e.s.right, e.d.right) + e.stub - 1;
    route.points = {{e.s.right, e.ys}, {x, e.ys}, {x, e.yd}, {e.d.right - 1, e.yd}};
    route.arrow = ArrowDirection::Left;
    route.tip = {e.d.right, e.yd};
}

} // namespace

bool LinkMayReach(const TaskBarRecord& source, const TaskBarRecord& dependent, LONG yOffset, const RECT& rect,
                  LONG stub)
{
    // Widens the box sideways only, since the vertical runs and detours stay within the two rows'
    // outer edges.
    const LONG reach = 2 * stub; // stubs, detours and arrow heads beside the bars
    const LONG top = std::min(source.rect.top, dependent.rect.top) + yOffset;
    const LONG bottom = std::max(source.rect.bottom, dependent.rect.bottom) + yOffset;
    const LONG left = std::min(source.rect.left, dependent.rect.left) - reach;
    const LONG right = std::max(source.rect.right, dependent.rect.right) + reach;
    return bottom > rect.top && top < rect.bottom && right > rect.left && left < rect.right;
}

LinkRoute RouteLink(LONG type, const TaskBarRecord& source, const TaskBarRecord& dependent, LONG yOffset,
                    const ChartSizes& sizes)
{
    Ends e;
    e.stub = sizes.linkStub;
    e.rs = Shifted(source.rect, yOffset);
    e.rd = Shifted(dependent.rect, yOffset);
    e.s = Shifted(BarGeometry::BarRect(source, sizes), yOffset);
    e.d = Shifted(BarGeometry::BarRect(dependent, sizes), yOffset);
    e.ys = RowMiddle(e.rs);
    e.yd = RowMiddle(e.rd);
    LinkRoute route;
    switch (type) {
    case dtStartToStart: RouteStartToStart(e, route); break;
    case dtStartToFinish: RouteStartToFinish(e, route); break;
    case dtFinishToStart: RouteFinishToStart(e, route); break;
    case dtFinishToFinish: RouteFinishToFinish(e, route); break;
    // An unknown type adds no points, leaving the route as constructed.
    default: break;
    }
    return route;
}

std::vector<std::pair<POINT, POINT>> ArrowHeadLines(ArrowDirection direction, POINT tip, LONG length, LONG halfWidth)
{
    std::vector<std::pair<POINT, POINT>> lines;
    // Keeps at least one line, so a head of length zero still marks its tip.
    length = std::max<LONG>(length, 1);
    for (LONG step = 0; step < length; ++step) {
        // The head widens evenly from its tip to halfWidth at its far end.
        const LONG i = length > 1 ? step * halfWidth / (length - 1) : 0;
        const LONG d = step;
        switch (direction) {
        // Lines step back from the tip, against the arrow's direction. The second point lies one
        // past the last pixel, as suits GDI lines, which leave out their end point: i = 2 covers 5
        // pixels.
        case ArrowDirection::Right: lines.push_back({{tip.x - d, tip.y - i}, {tip.x - d, tip.y + i + 1}}); break;
        case ArrowDirection::Left: lines.push_back({{tip.x + d, tip.y - i}, {tip.x + d, tip.y + i + 1}}); break;
        case ArrowDirection::Down: lines.push_back({{tip.x - i, tip.y - d}, {tip.x + i + 1, tip.y - d}}); break;
        case ArrowDirection::Up: lines.push_back({{tip.x - i, tip.y + d}, {tip.x + i + 1, tip.y + d}}); break;
        case ArrowDirection::None: break;
        }
    }
    return lines;
}

} // namespace rux::control
