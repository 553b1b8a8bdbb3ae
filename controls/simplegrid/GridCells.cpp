#include "controls/simplegrid/GridCells.h"

namespace rux::simplegrid {

void GridCells::SetColumnCount(LONG count)
{
    const std::size_t columns = std::size_t(count);
    // Grow into copies first, so that running out of memory leaves the grid as it was.
    std::vector<LONG> widths = widths_;
    widths.resize(columns, NewColumnWidth);
    std::vector<CellText> headers = headers_;
    headers.resize(columns);
    std::vector<Row> rows = rows_;
    for (Row& row : rows)
        row.resize(columns);
    widths_ = std::move(widths);
    headers_ = std::move(headers);
    rows_ = std::move(rows);
}

void GridCells::InsertRow(LONG index)
{
    rows_.insert(rows_.begin() + index, Row(widths_.size()));
}

void GridCells::DeleteRow(LONG index)
{
    rows_.erase(rows_.begin() + index);
}

void GridCells::DeleteAllRows()
{
    rows_.clear();
}

} // namespace rux::simplegrid
