#pragma once
// Screen sizes of a sheet's lines: columns are measured in characters of the
// default font, rows in points, both shown at 96 pixels per inch. The widget,
// printing and the geometry members all measure with these.

#include "Sheet.h"

#include <cstdint>

namespace rux::spread {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPixelsPerCharacter = 7.0;   // a column width unit of the default font
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Width of a column (0 the row headers) in pixels; 0 while hidden.
int PixelsOfColumn(const Sheet& sheet, std::int32_t col);
// Height of a row (0 the column headers) in pixels; 0 while hidden.
int PixelsOfRow(const Sheet& sheet, std::int32_t row);

} // namespace rux::spread
