#pragma once
// The mapping between dates and x positions of the chart: the view range
// [view start, view end] fills the chart's width, its last day a whole day wide.

#include "platform/base/WinTypes.h"

namespace rux::control {

class ChartDateScale {
public:
    ChartDateScale() = default;
    ChartDateScale(DATE viewStart, DATE viewEnd, LONG left, LONG right);

    LONG DateToX(DATE date) const;
    // The date at x measured from the chart's left edge; the view start when
    // the chart has no width.
    DATE XToDate(LONG x) const;

    DATE ViewStart() const { return viewStart_; }
    DATE ViewEnd() const { return viewEnd_; }

private:
    DATE viewStart_ = 0;
    DATE viewEnd_ = 0;
    LONG left_ = 0;
    LONG right_ = 0;
};

} // namespace rux::control
