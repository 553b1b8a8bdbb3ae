/*
 * Turns the grid's size, row height and column widths into row counts, scroll limits and cell
 * rectangles, and points back into cells. The header takes the first band of rowHeight pixels, so
 * data row topRow starts in the second.
 */
#include "controls/simplegrid/GridGeometry.h"

namespace rux::simplegrid {

LONG GridGeometry::FullRowCount() const
{
    const LONG available = Available();
    return available > 0 && rowHeight > 0 ? available / rowHeight : 0;
}

LONG GridGeometry::LastVisibleRow(LONG topRow) const
{
    const LONG available = Available();
    // Rounds up to count a cut-off row: height 100 and rowHeight 21 leave 79 pixels, which is 3
    // full rows but 4 slots. Without slots the result is topRow - 1, an empty range.
    const LONG slots = available > 0 && rowHeight > 0 ? (available + rowHeight - 1) / rowHeight : 0;
    return topRow + slots - 1;
}

LONG GridGeometry::MaxTopRow(LONG rowCount) const
{
    const LONG full = FullRowCount();
    if (rowCount - full <= 0)
        return 0;
    // With 10 rows and 4 fitting, the top row stops at 6; when none fits completely, the last row
    // can still become the top one.
    return full > 0 ? rowCount - full : rowCount - 1;
}

GridCellRect GridGeometry::CellRect(LONG row, LONG column, LONG topRow, const std::vector<LONG>& widths) const
{
    GridCellRect cell;
    if (row < topRow || row > LastVisibleRow(topRow) || column < 0 || column >= LONG(widths.size()))
        return cell;
    const LONG top = (row - topRow + 1) * rowHeight;
    const LONG right = width - (ownFrame ? 1 : 0);
    LONG x = ownFrame ? 1 : 0;
    for (LONG index = 0; index < column; ++index) {
        x += widths[std::size_t(index)];
        if (x >= right)
            return cell;
    }
    const LONG shift = ownFrame ? 1 : 0;
    cell.rect = RECT{x, top + shift, x + widths[std::size_t(column)], top + rowHeight + shift};
    cell.visible = x < right;
    return cell;
}

std::optional<GridCellAddress> GridGeometry::HitTest(LONG x, LONG y, LONG topRow, LONG rowCount,
                                                     const std::vector<LONG>& widths) const
{
    if (rowHeight <= 0 || y < 0)
        return std::nullopt;
    const LONG band = y / rowHeight;
    if (band <= 0)
        return std::nullopt;
    const LONG row = topRow + band - 1;
    if (row >= rowCount)
        return std::nullopt;
    LONG right = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        right += widths[column];
        // The edge pixel counts for the column on its left: with widths 40 and 40, x 40 gives
        // column 0 and x 41 column 1.
        if (right >= x)
            return GridCellAddress{row, LONG(column)};
    }
    return std::nullopt;
}

} // namespace rux::simplegrid
