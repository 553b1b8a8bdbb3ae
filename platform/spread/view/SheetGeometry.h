#pragma once
// Screen sizes of a sheet's lines: columns are measured in characters of the
// default font, rows in points, both shown at 96 pixels per inch. The widget,
// printing and the geometry members all measure with these.

#include "platform/spread/workbook/Sheet.h"

#include <cstdint>

namespace rux::spread {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPixelsPerCharacter = 7.0; // a column width unit of the default font
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Width of a column (0 the row headers) in pixels; 0 while hidden.
int PixelsOfColumn(const Sheet& sheet, std::int32_t col);
// Height of a row (0 the column headers) in pixels; 0 while hidden.
int PixelsOfRow(const Sheet& sheet, std::int32_t row);

// The row-header columns stand left to right: the row numbers (column 0, also
// addressed as -1000), then -999 onwards.
// Width of all of them together in pixels.
int RowHeadingsPixels(const Sheet& sheet);
// The left edge of one of them (0 or from -1000) in pixels from the left of the row headings.
int RowHeaderColumnLeft(const Sheet& sheet, std::int32_t col);
// The one at x pixels from the left of the row headings: 0 for the row numbers, else from -999.
std::int32_t RowHeaderColumnAt(const Sheet& sheet, int x);

} // namespace rux::spread
