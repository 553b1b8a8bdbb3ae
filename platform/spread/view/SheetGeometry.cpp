/*
 * Turns column widths and row heights into whole pixels and places the row-header columns by
 * adding those widths up. Each line is rounded by itself, so positions must be summed from these
 * pixels to match what is drawn.
 */
#include "platform/spread/view/SheetGeometry.h"

#include <cmath>

namespace rux::spread {

int PixelsOfColumn(const Sheet& sheet, std::int32_t col)
{
    const LineSettings* line = sheet.FindColumn(col);
    if (line != nullptr && line->hidden)
        return 0;
    // A width of 8 gives 8 * 7 + 5 = 61 pixels.
    return static_cast<int>(std::lround(sheet.ColumnWidth(col) * kPixelsPerCharacter + 5));
}

int PixelsOfRow(const Sheet& sheet, std::int32_t row)
{
    const LineSettings* line = sheet.FindRow(row);
    if (line != nullptr && line->hidden)
        return 0;
    return static_cast<int>(std::lround(sheet.RowHeight(row) * kPixelsPerPoint));
}

int RowHeadingsPixels(const Sheet& sheet)
{
    // The left edge one past the last column equals the width of all.
    return RowHeaderColumnLeft(sheet, sheet.RowHeaderCols().Last() + 1);
}

int RowHeaderColumnLeft(const Sheet& sheet, std::int32_t col)
{
    if (col == 0 || col == kFirstRowHeaderColumn)
        return 0;
    int left = PixelsOfColumn(sheet, 0);
    for (std::int32_t before = kFirstRowHeaderColumn + 1; before < col; ++before)
        left += PixelsOfColumn(sheet, before);
    return left;
}

std::int32_t RowHeaderColumnAt(const Sheet& sheet, int x)
{
    int edge = PixelsOfColumn(sheet, 0);
    if (x < edge)
        return 0;
    for (std::int32_t col = kFirstRowHeaderColumn + 1; col <= sheet.RowHeaderCols().Last(); ++col) {
        edge += PixelsOfColumn(sheet, col);
        if (x < edge)
            return col;
    }
    // An x right of the last header column also counts as the row numbers.
    return 0;
}

} // namespace rux::spread
