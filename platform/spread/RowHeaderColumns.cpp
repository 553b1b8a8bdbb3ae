/*
 * Holds the row-header columns beyond the first, which Sheet keeps as its column 0. Each column
 * has its line settings and a dense vector of cells indexed by row from 0, grown by At when a row
 * is first needed. Sheet forwards its row insertions, deletions and limits here to keep both
 * stores aligned.
 */
#include "RowHeaderColumns.h"

#include <algorithm>

namespace rux::spread {

bool RowHeaderColumns::SetCount(std::int32_t count)
{
    if (count < 1 || count > kMaxRowHeaderCols)
        return false;
    // The count includes the first column, which is not stored here: a count of 3 keeps 2 entries.
    // Lowering it discards the cells of the columns cut off.
    columns_.resize(static_cast<std::size_t>(count - 1));
    return true;
}

const Cell* RowHeaderColumns::Find(std::int32_t col, std::int32_t row) const
{
    if (!Holds(col) || row < 0)
        return nullptr;
    const auto& cells = columns_[IndexOf(col)].cells;
    return row < static_cast<std::int32_t>(cells.size()) ? &cells[static_cast<std::size_t>(row)] : nullptr;
}

Cell* RowHeaderColumns::Find(std::int32_t col, std::int32_t row)
{
    return const_cast<Cell*>(static_cast<const RowHeaderColumns*>(this)->Find(col, row));
}

// The caller must check Holds(col) first and pass a row of 0 or more. Growing the vector may move
// its cells, so references from earlier calls can become invalid.
Cell& RowHeaderColumns::At(std::int32_t col, std::int32_t row)
{
    auto& cells = columns_[IndexOf(col)].cells;
    if (row >= static_cast<std::int32_t>(cells.size()))
        cells.resize(static_cast<std::size_t>(row) + 1);
    return cells[static_cast<std::size_t>(row)];
}

const LineSettings* RowHeaderColumns::FindLine(std::int32_t col) const
{
    return Holds(col) ? &columns_[IndexOf(col)].line : nullptr;
}

LineSettings& RowHeaderColumns::Line(std::int32_t col)
{
    return columns_[IndexOf(col)].line;
}

void RowHeaderColumns::InsertRows(std::int32_t row, std::int32_t count, std::int32_t maxRows)
{
    for (Column& column : columns_) {
        // Rows past the stored cells are blank already, so there is nothing to shift.
        if (row < static_cast<std::int32_t>(column.cells.size()))
            column.cells.insert(column.cells.begin() + row, static_cast<std::size_t>(count), Cell{});
    }
    DropRowsBeyond(maxRows);
}

void RowHeaderColumns::DeleteRows(std::int32_t row, std::int32_t count)
{
    for (Column& column : columns_) {
        if (row >= static_cast<std::int32_t>(column.cells.size()))
            continue;
        // Clamped to the stored cells: with 10 cells, row 8 and count 5, end is 10 and rows 8 and
        // 9 go.
        auto end = std::min<std::size_t>(column.cells.size(), static_cast<std::size_t>(row) + static_cast<std::size_t>(count));
        column.cells.erase(column.cells.begin() + row, column.cells.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

void RowHeaderColumns::DropRowsBeyond(std::int32_t maxRows)
{
    // Row 0 is stored too, so a limit of 100 keeps 101 cells.
    for (Column& column : columns_)
        if (static_cast<std::int32_t>(column.cells.size()) > maxRows + 1)
            column.cells.resize(static_cast<std::size_t>(maxRows) + 1);
}

void RowHeaderColumns::ClearBlock(const CellBlock& block, bool dataOnly)
{
    for (std::int32_t col = std::max(block.col, kFirstRowHeaderColumn + 1); col <= std::min(block.col2, Last()); ++col) {
        auto& cells = columns_[IndexOf(col)].cells;
        std::int32_t lastRow = std::min<std::int32_t>(block.row2, static_cast<std::int32_t>(cells.size()) - 1);
        for (std::int32_t row = std::max(0, block.row); row <= lastRow; ++row)
            cells[static_cast<std::size_t>(row)].Clear(dataOnly);
    }
}

} // namespace rux::spread
