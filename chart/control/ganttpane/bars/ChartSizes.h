#pragma once
// The sizes of what the chart draws, in device pixels: the screen's fixed
// ones, or lengths on paper in millimetres scaled by the print factor and
// turned into the printer's pixels.

#include "platform/base/WinTypes.h"

namespace rux::control {

struct ChartSizes {
    LONG taskBar = 12;
    LONG progress = 4;
    LONG groupBar = 6;       // bracket height
    LONG groupThickness = 2; // rows of the bracket's top line
    LONG groupFoot = 6;      // width of each foot at its top
    LONG milestoneHalfX = 4, milestoneHalfY = 4;
    LONG milestonePictureHalfX = 5, milestonePictureHalfY = 5;
    LONG labelGap = 10;          // right of a bar
    LONG milestoneLabelGap = 15; // right of a milestone's centre
    LONG markerGap = 2;          // between a project marker and its date
    LONG linkStub = 8;
    // Arrow heads: length along the line, half width across it; for heads
    // pointing left or right, and for heads pointing up or down, since a
    // printer may have more pixels to the millimetre one way than the other.
    LONG arrowLengthX = 5, arrowHalfWidthY = 4;
    LONG arrowLengthY = 5, arrowHalfWidthX = 4;
    // Printing: sizes from millimetres, a white page unless exporting.
    bool printing = false;
    bool exportBackground = false;
    double factor = 1;       // print factor
    double pixelsPerMmY = 0; // for the group skin's height

    // Sizes on a page of widthMm × heightMm millimetres that has
    // widthPx × heightPx pixels, every length times factor.
    static ChartSizes Print(double factor, LONG widthMm, LONG heightMm, LONG widthPx, LONG heightPx);
};

// Whole millimetres (or fractions) to pixels, to the nearest pixel.
LONG MmToPixels(double mm, LONG pixels, LONG millimetres);

} // namespace rux::control
