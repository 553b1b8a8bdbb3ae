#pragma once
// Which bar, and which hot spot of it, lies under a point of the chart.

#include "chart/control/ganttpane/bars/TaskBarRecord.h"

#include <vector>

namespace rux::control {

enum class BarZone { None, Bar, End, Progress };

struct BarHit {
    int row = -1; // index into the rows, -1 when no row was a candidate
    BarZone zone = BarZone::None;
};

// The hover test: the first row whose middle lies within 6 pixels of y is the
// candidate; its end (task bars, 2 pixels each side), then its progress end,
// then its bar shape are tried. y is in chart coordinates (below the timeline).
BarHit HoverHitTest(const std::vector<const TaskBarRecord*>& rows, LONG x, LONG y);

struct TrackHit {
    int row = -1;
    bool aboveRows = false; // no row hit and y above every row
    bool insideBar = false; // the point lies inside the hit row's rectangle
};

// The test of a template item dragged over the chart: the first row containing y.
TrackHit TrackHitTest(const std::vector<const TaskBarRecord*>& rows, LONG x, LONG y);

} // namespace rux::control
