#pragma once
// The one drawing of ink strokes, shared by the ink control, the task tree's
// ink names, the recognition dialog and note printing: each stroke is a
// polyline in its colour through its points, with a pen of the stroke's width
// converted from ink units to pixels (at least one pixel). Thin strokes on pixel
// pictures are stamped rather than stroked (StrokeStamper), for speed; a single
// point shows as a dot of the pen's width.

#include "platform/ink/isf/InkStroke.h"

#include "platform/base/WinHandles.h"

#include <vector>

namespace rux::ink {

// The longest side, in pixels, of any picture drawn of an ink (a task name,
// a printed note): an ink whose box would be larger at the asked scale is
// drawn smaller, so that the coordinates stored in an ink never decide how
// much memory its picture takes.
inline constexpr int kLargestInkPictureSide = 2048;
// The scale, at most the asked one, at which a box of width × height pixels
// fits into kLargestInkPictureSide on both sides.
double FittingScale(double width, double height, double scale);

// Strokes whose points are pixels already: each point is drawn at
// (point − origin) × scale; the pen is width / 26.5 × scale pixels wide.
void DrawPixelStrokes(HDC dc, const std::vector<InkStroke>& pixelStrokes, POINT origin, double scale);

} // namespace rux::ink
