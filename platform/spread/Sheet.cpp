#include "Sheet.h"

#include <algorithm>

namespace rux::spread {

namespace {

template <class T>
void InsertAt(std::vector<T>& items, std::int32_t at, std::int32_t count)
{
    if (at < static_cast<std::int32_t>(items.size()))
        items.insert(items.begin() + at, static_cast<std::size_t>(count), T{});
}

template <class T>
void EraseAt(std::vector<T>& items, std::int32_t at, std::int32_t count)
{
    if (at >= static_cast<std::int32_t>(items.size()))
        return;
    auto end = std::min<std::size_t>(items.size(), static_cast<std::size_t>(at) + count);
    items.erase(items.begin() + at, items.begin() + static_cast<std::ptrdiff_t>(end));
}

} // namespace

Sheet::Sheet(std::uint32_t id) : id_(id) {}

bool Sheet::SetMaxCols(std::int32_t count)
{
    if (count < 0 || count > kMaxSheetColumns)
        return false;
    maxCols_ = count;
    for (auto& row : cells_)
        if (static_cast<std::int32_t>(row.size()) > count + 1)
            row.resize(static_cast<std::size_t>(count) + 1);
    MeasureWidestRow();
    if (static_cast<std::int32_t>(columns_.size()) > count + 1)
        columns_.resize(static_cast<std::size_t>(count) + 1);
    return true;
}

bool Sheet::SetMaxRows(std::int32_t count)
{
    if (count < 0 || count > kMaxSheetRows)
        return false;
    maxRows_ = count;
    if (static_cast<std::int32_t>(cells_.size()) > count + 1)
        cells_.resize(static_cast<std::size_t>(count) + 1);
    if (static_cast<std::int32_t>(rows_.size()) > count + 1)
        rows_.resize(static_cast<std::size_t>(count) + 1);
    headerCols_.DropRowsBeyond(count);
    return true;
}

bool Sheet::Contains(std::int32_t col, std::int32_t row) const
{
    bool headerCol = col == kFirstRowHeaderColumn || headerCols_.Holds(col);
    return (col >= 0 || headerCol) && row >= 0 && col <= maxCols_ && row <= maxRows_;
}

const Cell* Sheet::Find(std::int32_t col, std::int32_t row) const
{
    if (col < 0)
        return col == kFirstRowHeaderColumn ? Find(0, row) : headerCols_.Find(col, row);
    if (row < 0 || col < 0 || row >= static_cast<std::int32_t>(cells_.size()))
        return nullptr;
    const auto& cells = cells_[static_cast<std::size_t>(row)];
    return col < static_cast<std::int32_t>(cells.size()) ? &cells[static_cast<std::size_t>(col)] : nullptr;
}

Cell* Sheet::Find(std::int32_t col, std::int32_t row)
{
    return const_cast<Cell*>(static_cast<const Sheet*>(this)->Find(col, row));
}

Cell& Sheet::At(std::int32_t col, std::int32_t row)
{
    if (col == kFirstRowHeaderColumn)
        col = 0;
    if (col < 0) {
        if (headerCols_.Holds(col))
            return headerCols_.At(col, row);
        scratchCell_ = Cell{};
        return scratchCell_;
    }
    if (row >= static_cast<std::int32_t>(cells_.size()))
        cells_.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = cells_[static_cast<std::size_t>(row)];
    if (col >= static_cast<std::int32_t>(cells.size())) {
        // Rows fill left to right: room for the sheet's columns saves a reallocation per cell or two.
        if (cells.capacity() <= static_cast<std::size_t>(col))
            cells.reserve(std::max<std::size_t>(static_cast<std::size_t>(col) + 1,
                                                std::min<std::size_t>(static_cast<std::size_t>(maxCols_) + 1, 64)));
        cells.resize(static_cast<std::size_t>(col) + 1);
        widestRow_ = std::max(widestRow_, cells.size());
    }
    return cells[static_cast<std::size_t>(col)];
}

void Sheet::UsedExtent(std::int32_t* lastCol, std::int32_t* lastRow) const
{
    *lastRow = static_cast<std::int32_t>(cells_.size()) - 1;
    *lastCol = static_cast<std::int32_t>(widestRow_) - 1;
}

std::uint32_t Sheet::StyleAt(std::int32_t col, std::int32_t row) const
{
    if (const Cell* cell = Find(col, row); cell != nullptr && (cell->flags & Cell::HasStyle))
        return cell->style;
    if (const LineSettings* line = FindRow(row); line != nullptr && line->hasStyle)
        return line->style;
    if (const LineSettings* line = FindColumn(col); line != nullptr && line->hasStyle)
        return line->style;
    return sheetStyle_;
}

LineSettings& Sheet::Column(std::int32_t col)
{
    if (col == kFirstRowHeaderColumn)
        col = 0;
    if (col < 0) {
        if (headerCols_.Holds(col))
            return headerCols_.Line(col);
        scratchLine_ = LineSettings{};
        return scratchLine_;
    }
    if (col >= static_cast<std::int32_t>(columns_.size()))
        columns_.resize(static_cast<std::size_t>(col) + 1);
    return columns_[static_cast<std::size_t>(col)];
}

LineSettings& Sheet::Row(std::int32_t row)
{
    if (row >= static_cast<std::int32_t>(rows_.size()))
        rows_.resize(static_cast<std::size_t>(row) + 1);
    return rows_[static_cast<std::size_t>(row)];
}

const LineSettings* Sheet::FindColumn(std::int32_t col) const
{
    if (col < 0)
        return col == kFirstRowHeaderColumn ? FindColumn(0) : headerCols_.FindLine(col);
    return col >= 0 && col < static_cast<std::int32_t>(columns_.size()) ? &columns_[static_cast<std::size_t>(col)] : nullptr;
}

const LineSettings* Sheet::FindRow(std::int32_t row) const
{
    return row >= 0 && row < static_cast<std::int32_t>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

double Sheet::ColumnWidth(std::int32_t col) const
{
    const LineSettings* line = FindColumn(col);
    return line != nullptr && line->size >= 0 ? line->size : kDefaultColumnWidth;
}

double Sheet::RowHeight(std::int32_t row) const
{
    const LineSettings* line = FindRow(row);
    return line != nullptr && line->size >= 0 ? line->size : kDefaultRowHeight;
}

void Sheet::InsertRows(std::int32_t row, std::int32_t count)
{
    InsertAt(cells_, row, count);
    InsertAt(rows_, row, count);
    if (static_cast<std::int32_t>(cells_.size()) > maxRows_ + 1)
        cells_.resize(static_cast<std::size_t>(maxRows_) + 1);
    if (static_cast<std::int32_t>(rows_.size()) > maxRows_ + 1)
        rows_.resize(static_cast<std::size_t>(maxRows_) + 1);
    headerCols_.InsertRows(row, count, maxRows_);
}

void Sheet::DeleteRows(std::int32_t row, std::int32_t count)
{
    EraseAt(cells_, row, count);
    EraseAt(rows_, row, count);
    headerCols_.DeleteRows(row, count);
}

void Sheet::InsertCols(std::int32_t col, std::int32_t count)
{
    for (auto& cells : cells_) {
        InsertAt(cells, col, count);
        if (static_cast<std::int32_t>(cells.size()) > maxCols_ + 1)
            cells.resize(static_cast<std::size_t>(maxCols_) + 1);
    }
    MeasureWidestRow();
    InsertAt(columns_, col, count);
    if (static_cast<std::int32_t>(columns_.size()) > maxCols_ + 1)
        columns_.resize(static_cast<std::size_t>(maxCols_) + 1);
}

void Sheet::DeleteCols(std::int32_t col, std::int32_t count)
{
    for (auto& cells : cells_)
        EraseAt(cells, col, count);
    MeasureWidestRow();
    EraseAt(columns_, col, count);
}

void Sheet::ClearBlock(const CellBlock& block, bool dataOnly)
{
    std::int32_t lastRow = std::min<std::int32_t>(block.row2, static_cast<std::int32_t>(cells_.size()) - 1);
    for (std::int32_t row = std::max(0, block.row); row <= lastRow; ++row) {
        auto& cells = cells_[static_cast<std::size_t>(row)];
        std::int32_t lastCol = std::min<std::int32_t>(block.col2, static_cast<std::int32_t>(cells.size()) - 1);
        for (std::int32_t col = std::max(0, block.col); col <= lastCol; ++col) {
            cells[static_cast<std::size_t>(col)].Clear(dataOnly);
        }
    }
    headerCols_.ClearBlock(block, dataOnly);
}

void Sheet::MeasureWidestRow()
{
    widestRow_ = 0;
    for (const auto& row : cells_)
        widestRow_ = std::max(widestRow_, row.size());
}

void Sheet::Reset()
{
    cells_.clear();
    widestRow_ = 0;
    columns_.clear();
    rows_.clear();
    sheetStyle_ = 0;
    view_ = SheetView{};
    print_ = PrintSettings{};
    protected_ = false;
    autoCalc_ = true;
    spans_.clear();
    headerCols_.Reset();
}

} // namespace rux::spread
