/*
 * Stores the header columns from -999 onwards in a vector, each with its own cells and line
 * settings, so a column number becomes an index by subtraction: -999 is index 0, -998 index 1.
 * Find and FindLine test the number and answer null for a column not held, whereas At and Line
 * index the vector directly and rely on the caller having tested Holds. Row edits run over every
 * column, keeping all of them aligned.
 */
#include "platform/spread/workbook/RowHeaderColumns.h"

#include <algorithm>

namespace rux::spread {

bool RowHeaderColumns::SetCount(std::int32_t count)
{
    if (count < 1 || count > kMaxRowHeaderCols)
        return false;
    // The count includes column -1000, which has no entry here: a count of 3 keeps -999 and -998.
    columns_.resize(static_cast<std::size_t>(count - 1));
    return true;
}

const Cell* RowHeaderColumns::Find(std::int32_t col, std::int32_t row) const
{
    if (!Holds(col) || row < 0)
        return nullptr;
    return columns_[IndexOf(col)].cells.Find(row);
}

Cell* RowHeaderColumns::Find(std::int32_t col, std::int32_t row)
{
    return const_cast<Cell*>(static_cast<const RowHeaderColumns*>(this)->Find(col, row));
}

Cell& RowHeaderColumns::At(std::int32_t col, std::int32_t row, std::int32_t lastRow)
{
    return columns_[IndexOf(col)].cells.At(row, lastRow);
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
    for (Column& column : columns_)
        column.cells.Insert(row, count, maxRows);
}

void RowHeaderColumns::DeleteRows(std::int32_t row, std::int32_t count)
{
    for (Column& column : columns_)
        column.cells.Erase(row, count);
}

void RowHeaderColumns::DropRowsBeyond(std::int32_t maxRows)
{
    for (Column& column : columns_)
        column.cells.DropBeyond(maxRows);
}

void RowHeaderColumns::ClearBlock(const CellBlock& block, bool dataOnly)
{
    // Last() is at most -2, so a block that starts at column 0 or further right clears nothing
    // here.
    for (std::int32_t col = std::max(block.col, kFirstRowHeaderColumn + 1); col <= std::min(block.col2, Last()); ++col)
        columns_[IndexOf(col)].cells.ForEachIn(std::max(0, block.row), block.row2,
                                               [&](std::int32_t, Cell& cell) { cell.Clear(dataOnly); });
}

} // namespace rux::spread
