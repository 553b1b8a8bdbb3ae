#pragma once
// Owner-drawn cells are drawn by the control's sinks: DrawItem gives them the
// cell, a device context and the cell's rectangle in twips of that context's
// drawing, on the screen and on paper alike.

#include "platform/base/WinHandles.h"

#include <cstdint>

class QRectF;

namespace rux::spread {

class SpreadControl;

// Raises DrawItem for the owner-drawn cell (col, row) of a sheet (index from 0)
// drawn at rect, in pixels at 96 per inch of dc's drawing.
void FireDrawItem(SpreadControl& control, int sheet, HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect);

} // namespace rux::spread
