/*
 * Converts lengths on paper into printer pixels and fills a ChartSizes with them. Horizontal and
 * vertical lengths go through separate resolutions, so shapes keep their proportions on printers
 * whose two resolutions differ.
 */
#include "chart/control/ganttpane/bars/ChartSizes.h"

#include <algorithm>

namespace rux::control {

LONG MmToPixels(double mm, LONG pixels, LONG millimetres)
{
    if (millimetres <= 0)
        return 0;
    // Adding 0.5 before the cast rounds to the nearest pixel: 2.5 mm on 6000 pixels over 254 mm is
    // 59.06, giving 59.
    return static_cast<LONG>(mm * pixels / millimetres + 0.5);
}

ChartSizes ChartSizes::Print(double factor, LONG widthMm, LONG heightMm, LONG widthPx, LONG heightPx)
{
    // The minimum of one pixel keeps thin parts from vanishing at small factors or low
    // resolutions.
    const auto x = [&](double mm) { return std::max<LONG>(1, MmToPixels(mm * factor, widthPx, widthMm)); };
    const auto y = [&](double mm) { return std::max<LONG>(1, MmToPixels(mm * factor, heightPx, heightMm)); };
    ChartSizes sizes;
    sizes.taskBar = y(2.5);
    sizes.progress = y(0.8);
    sizes.groupBar = y(1);
    sizes.groupThickness = y(0.3);
    sizes.groupFoot = x(1);
    sizes.milestoneHalfX = x(0.8);
    sizes.milestoneHalfY = y(0.8);
    sizes.milestonePictureHalfX = x(1.5);
    sizes.milestonePictureHalfY = y(1.5);
    sizes.labelGap = x(3);
    sizes.milestoneLabelGap = x(3.8);
    sizes.markerGap = x(1);
    sizes.linkStub = x(2);
    sizes.arrowLengthX = x(0.7);
    sizes.arrowHalfWidthY = y(0.7);
    sizes.arrowLengthY = y(0.7);
    sizes.arrowHalfWidthX = x(0.7);
    sizes.printing = true;
    sizes.factor = factor;
    sizes.pixelsPerMmY = heightMm > 0 ? static_cast<double>(heightPx) / heightMm : 0;
    return sizes;
}

} // namespace rux::control
