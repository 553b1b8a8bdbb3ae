/*
 * Converts linearly between dates and pixels over an inclusive view range. DateToX returns a
 * position that includes left_, while XToDate expects one without it, so a round trip must
 * subtract left_ in between.
 */
#include "chart/control/ganttpane/timescale/ChartDateScale.h"

#include <algorithm>
#include <cmath>

namespace rux::control {

ChartDateScale::ChartDateScale(DATE viewStart, DATE viewEnd, LONG left, LONG right)
    : viewStart_(viewStart), viewEnd_(viewEnd), left_(left), right_(right)
{
}

LONG ChartDateScale::DateToX(DATE date) const
{
    // The extra day makes the end inclusive: a view of 10 to 19 across 100 pixels has 10 days of
    // 10 pixels each.
    const double days = viewEnd_ - viewStart_ + 1;
    if (days <= 0)
        return left_;
    const double offset = (date - viewStart_) * (right_ - left_) / days + 0.5;
    if (std::isnan(offset))
        return left_;
    // Far-off dates are held to a range that later integer arithmetic survives.
    const double held = std::clamp(std::trunc(offset), -1e8, 1e8);
    return left_ + static_cast<LONG>(held);
}

DATE ChartDateScale::XToDate(LONG x) const
{
    const LONG width = right_ - left_;
    if (width <= 0)
        return viewStart_;
    return viewStart_ + x * (viewEnd_ - viewStart_ + 1) / width;
}

} // namespace rux::control
