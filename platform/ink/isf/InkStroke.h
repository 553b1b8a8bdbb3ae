#pragma once
// One stroke of ink as the ink layer keeps it: its points in ink space (0.01 mm
// units, y downwards), its colour and its pen width in ink units.

#include "platform/base/WinGeometry.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <vector>

namespace rux::ink {

// Ink units per screen pixel at 96 dots per inch.
inline constexpr double kInkUnitsPerPixel = 26.5;
// The width a stroke has when its drawing attributes name none.
inline constexpr double kDefaultStrokeWidth = 53;

struct InkStroke {
    std::vector<POINT> points;
    COLORREF color = 0;
    double width = kDefaultStrokeWidth;
    // Pressure of each point (0 when the device gave none); empty when the stroke has none.
    std::vector<int> pressure;
};

} // namespace rux::ink
