/*
 * Finds the row and the part of a bar under a point, once for hovering and once for an item
 * dragged over the chart. Both tests walk the rows in order and stop at the first match. Hovering
 * looks at the bar's drawn shape in screen sizes, dragging at the row's whole rectangle.
 */
#include "chart/control/ganttpane/bars/BarHitTest.h"

#include "chart/control/ganttpane/bars/BarGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace rux::control {

namespace {

bool Inside(const RECT& r, LONG x, LONG y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

BarZone ZoneOf(const TaskBarRecord& record, LONG x, LONG y)
{
    const RECT bar = BarGeometry::BarRect(record);
    if (record.Kind() == BarKind::Task) {
        // Tried before the progress end, because at 100% that lies one pixel left of the bar's end
        // and both would match.
        if (std::abs(x - bar.right) <= 2)
            return BarZone::End;
        if (std::abs(x - BarGeometry::ProgressRight(bar, record.percentComplete)) <= 2)
            return BarZone::Progress;
    }
    return Inside(bar, x, y) ? BarZone::Bar : BarZone::None;
}

} // namespace

BarHit HoverHitTest(const std::vector<const TaskBarRecord*>& rows, LONG x, LONG y)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const RECT& r = rows[i]->rect;
        // For a row from 0 to 20 this accepts y from 4 to 16, both included.
        if (y < (r.top + r.bottom - 12) / 2 || y > (r.top + r.bottom + 12) / 2)
            continue;
        return {static_cast<int>(i), ZoneOf(*rows[i], x, y)};
    }
    return {};
}

TrackHit TrackHitTest(const std::vector<const TaskBarRecord*>& rows, LONG x, LONG y)
{
    TrackHit hit;
    LONG smallestTop = INT32_MAX;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RECT& r = rows[i]->rect;
        smallestTop = std::min(smallestTop, r.top);
        // The bottom edge counts as part of the row, so a y shared with the next row goes to the
        // upper one; Inside excludes it, leaving insideBar false there.
        if (y >= r.top && y <= r.bottom) {
            hit.row = static_cast<int>(i);
            hit.insideBar = Inside(r, x, y);
            return hit;
        }
    }
    hit.aboveRows = y < smallestTop;
    return hit;
}

} // namespace rux::control
