#pragma once
// Where the grid's rows and cells lie: one header row and data rows, all
// rowHeight high, columns side by side from the left edge. Computed from the
// size of the control's position rectangle; in own-frame mode (a border drawn
// by the grid itself) everything lies one pixel inside a frame.

#include "platform/base/WinGeometry.h"

#include <optional>
#include <vector>

namespace rux::simplegrid {

struct GridCellAddress {
    LONG row = -1;
    LONG column = -1;
};

struct GridCellRect {
    RECT rect{};
    bool visible = false;
};

struct GridGeometry {
    LONG width = 0;
    LONG height = 0;
    LONG rowHeight = 21;
    bool ownFrame = false;

    // The height under the header row.
    LONG Available() const { return height - rowHeight - (ownFrame ? 2 : 0); }
    // Rows that fit completely under the header.
    LONG FullRowCount() const;
    // The last row at least partly visible below topRow.
    LONG LastVisibleRow(LONG topRow) const;
    LONG MaxTopRow(LONG rowCount) const;
    // The cell's rectangle, visible when its row is shown and its left edge inside the width.
    GridCellRect CellRect(LONG row, LONG column, LONG topRow, const std::vector<LONG>& widths) const;
    // The cell under a client point; nothing on the header, below the last row or right of the last column.
    std::optional<GridCellAddress> HitTest(LONG x, LONG y, LONG topRow, LONG rowCount,
                                           const std::vector<LONG>& widths) const;
};

} // namespace rux::simplegrid
