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

// Strokes whose points are pixels already: each point is drawn at
// (point − origin) × scale; the pen is width / 26.5 × scale pixels wide.
void DrawPixelStrokes(HDC dc, const std::vector<InkStroke>& pixelStrokes, POINT origin, double scale);

} // namespace rux::ink
