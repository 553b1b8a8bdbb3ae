/*
 * Turns column widths and row heights into whole pixels, with hidden lines counting as 0.
 */
#include "SheetGeometry.h"

#include <cmath>

namespace rux::spread {

int PixelsOfColumn(const Sheet& sheet, std::int32_t col)
{
    const LineSettings* line = sheet.FindColumn(col);
    if (line != nullptr && line->hidden)
        return 0;
    // A width of 10 gives 10 * 7 + 5 = 75.
    return static_cast<int>(std::lround(sheet.ColumnWidth(col) * kPixelsPerCharacter + 5));
}

int PixelsOfRow(const Sheet& sheet, std::int32_t row)
{
    const LineSettings* line = sheet.FindRow(row);
    if (line != nullptr && line->hidden)
        return 0;
    // 15 points give 20 pixels.
    return static_cast<int>(std::lround(sheet.RowHeight(row) * kPixelsPerPoint));
}

} // namespace rux::spread
