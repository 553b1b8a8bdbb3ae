/*
 * Stores the cells row by row, each row a line of cells by column, with the settings of rows and
 * columns in tables of their own. Column -1000 is another number for column 0, and the other
 * negative columns are passed to headerCols_. The Find functions and the style and size getters
 * create nothing, while At, Row and Column add a missing entry. At raises widestRow_, and edits
 * that drop or move columns measure it again.
 */
#include "platform/spread/workbook/Sheet.h"

#include <algorithm>
#include <cstdint>

namespace rux::spread {

namespace {

// Moves the entries from `at` on by count (back when negative); those that pass limit are dropped.
template <class Map>
void ShiftKeys(Map& items, std::int32_t at, std::int32_t count, std::int32_t limit)
{
    // All nodes are taken out before any goes back, as a shifted key could otherwise meet one not
    // yet moved: with keys 3 and 4 moved on by 1, 3 would land on 4.
    std::vector<typename Map::node_type> moved;
    for (auto item = items.lower_bound(at); item != items.end();)
        moved.push_back(items.extract(item++));
    for (auto& node : moved) {
        node.key() += count;
        // The moved keys are above all that stayed and return in ascending order, so the end is
        // the right hint. Nodes past the limit are freed with the vector.
        if (node.key() <= limit)
            items.insert(items.end(), std::move(node));
    }
}

template <class Map>
void InsertAt(Map& items, std::int32_t at, std::int32_t count, std::int32_t limit)
{
    ShiftKeys(items, at, count, limit);
}

template <class Map>
void EraseAt(Map& items, std::int32_t at, std::int32_t count)
{
    // Added in 64 bits and capped, so a huge count reaches to the end instead of overflowing.
    auto end = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(at) + count, INT32_MAX));
    items.erase(items.lower_bound(at), items.lower_bound(end));
    ShiftKeys(items, end, -count, INT32_MAX);
}

template <class Map>
void DropBeyond(Map& items, std::int32_t limit)
{
    // The entry at limit itself stays, because limit is the last number allowed.
    items.erase(items.upper_bound(limit), items.end());
}

} // namespace

Sheet::Sheet(std::uint32_t id) : id_(id) {}

bool Sheet::SetMaxCols(std::int32_t count)
{
    if (count < 0 || count > kMaxSheetColumns)
        return false;
    // Column 0 comes on top of the counted columns, so count is also the last column number: with
    // 10, columns 0 to 10 remain.
    maxCols_ = count;
    if (widestRow_ > count) {
        cells_.ForEach([&](std::int32_t, CellLine& line) { line.DropBeyond(count); });
        MeasureWidestRow();
    }
    DropBeyond(columns_, count);
    return true;
}

bool Sheet::SetMaxRows(std::int32_t count)
{
    if (count < 0 || count > kMaxSheetRows)
        return false;
    maxRows_ = count;
    cells_.DropBeyond(count);
    rowLines_.DropBeyond(count);
    headerCols_.DropRowsBeyond(count);
    return true;
}

bool Sheet::Contains(std::int32_t col, std::int32_t row) const
{
    // Header columns need a test of their own because they are negative; -1 and header numbers the
    // sheet lacks are refused.
    bool headerCol = col == kFirstRowHeaderColumn || headerCols_.Holds(col);
    return (col >= 0 || headerCol) && row >= 0 && col <= maxCols_ && row <= maxRows_;
}

const Cell* Sheet::Find(std::int32_t col, std::int32_t row) const
{
    if (col < 0)
        return col == kFirstRowHeaderColumn ? Find(0, row) : headerCols_.Find(col, row);
    const CellLine* line = cells_.Find(row);
    return line != nullptr ? line->Find(col) : nullptr;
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
            return headerCols_.At(col, row, maxRows_);
        // There is no such header column, but a reference must be returned. The shared cell is
        // blanked on each call, and what is written to it never reaches the sheet.
        scratchCell_ = Cell{};
        return scratchCell_;
    }
    CellLine* line = cells_.Find(row);
    if (line == nullptr) {
        // A new row takes room for one cell more than the row above: sheets are mostly
        // even, and rows often gain a column later (a total, a formula).
        const CellLine* above = cells_.Find(row - 1);
        // Read before Get, which may move the lines in memory and leave above dangling. A row
        // above with 5 cells gives room for 6.
        std::size_t room = above != nullptr ? above->Size() + 1 : 0;
        bool added = false;
        line = &cells_.Get(row, &added);
        line->Reserve(room);
    }
    // Raised first, so that the bound handed to the line is never below col.
    widestRow_ = std::max(widestRow_, col);
    return line->At(col, widestRow_);
}

// A row counts as used while its line is stored, even if its cells were cleared; lastRow is -1
// when no row is stored.
void Sheet::UsedExtent(std::int32_t* lastCol, std::int32_t* lastRow) const
{
    *lastRow = cells_.LastRow();
    *lastCol = widestRow_;
}

std::uint32_t Sheet::StyleAt(std::int32_t col, std::int32_t row) const
{
    if (const Cell* cell = Find(col, row); cell != nullptr && (cell->flags & Cell::HasStyle))
        return cell->style;
    return LineStyle(col, row);
}

// For callers that already have the cell, sparing the lookup StyleAt makes.
std::uint32_t Sheet::StyleOf(const Cell& cell, std::int32_t col, std::int32_t row) const
{
    return (cell.flags & Cell::HasStyle) ? cell.style : LineStyle(col, row);
}

std::uint32_t Sheet::LineStyle(std::int32_t col, std::int32_t row) const
{
    // The row is asked before the column: where both have a style, their crossing takes the row's,
    // and the sheet's style serves when neither has one.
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
    return columns_[col];
}

// The reference lasts only until rows are added to or dropped from the table, which moves its
// entries.
LineSettings& Sheet::Row(std::int32_t row)
{
    bool added = false;
    return rowLines_.Get(row, &added);
}

const LineSettings* Sheet::FindColumn(std::int32_t col) const
{
    if (col < 0)
        return col == kFirstRowHeaderColumn ? FindColumn(0) : headerCols_.FindLine(col);
    auto found = columns_.find(col);
    return found != columns_.end() ? &found->second : nullptr;
}

const LineSettings* Sheet::FindRow(std::int32_t row) const
{
    return rowLines_.Find(row);
}

double Sheet::ColumnWidth(std::int32_t col) const
{
    const LineSettings* line = FindColumn(col);
    // A negative size stands for the default width, while 0 is returned as it is.
    return line != nullptr && line->size >= 0 ? line->size : kDefaultColumnWidth;
}

double Sheet::RowHeight(std::int32_t row) const
{
    const LineSettings* line = FindRow(row);
    return line != nullptr && line->size >= 0 ? line->size : kDefaultRowHeight;
}

void Sheet::InsertRows(std::int32_t row, std::int32_t count)
{
    // The limit stays the same, so the last rows fall off: with maxRows_ 10, inserting 2 at row 3
    // moves row 8 to 10 and drops 9 and 10.
    cells_.Shift(row, count, maxRows_);
    rowLines_.Shift(row, count, maxRows_);
    headerCols_.InsertRows(row, count, maxRows_);
}

void Sheet::DeleteRows(std::int32_t row, std::int32_t count)
{
    const auto end =
        static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(row) + count, INT32_MAX));
    // Erased before the shift, or two rows would share a number. Deleting 2 at row 5 erases 5 and
    // 6, then row 7 becomes 5.
    cells_.Erase(row, end - 1);
    cells_.Shift(end, -count, INT32_MAX);
    rowLines_.Erase(row, end - 1);
    rowLines_.Shift(end, -count, INT32_MAX);
    headerCols_.DeleteRows(row, count);
}

void Sheet::InsertCols(std::int32_t col, std::int32_t count)
{
    cells_.ForEach([&](std::int32_t, CellLine& line) { line.Insert(col, count, maxCols_); });
    // The widest line may have grown, or lost cells past maxCols_, so the old value no longer
    // holds.
    MeasureWidestRow();
    InsertAt(columns_, col, count, maxCols_);
}

void Sheet::DeleteCols(std::int32_t col, std::int32_t count)
{
    cells_.ForEach([&](std::int32_t, CellLine& line) { line.Erase(col, count); });
    MeasureWidestRow();
    EraseAt(columns_, col, count);
}

void Sheet::ClearBlock(const CellBlock& block, bool dataOnly)
{
    // Cells are cleared in place and stay stored, so the used extent does not shrink. Negative
    // starts are raised to 0 here; header columns in the block are handled by the call below.
    cells_.ForEachIn(std::max(0, block.row), block.row2, [&](std::int32_t, CellLine& line) {
        line.ForEachIn(std::max(0, block.col), block.col2, [&](std::int32_t, Cell& cell) { cell.Clear(dataOnly); });
    });
    headerCols_.ClearBlock(block, dataOnly);
}

void Sheet::MeasureWidestRow()
{
    // Starting from -1 lets the value fall as well as rise; At alone can only raise it.
    widestRow_ = -1;
    cells_.ForEach([&](std::int32_t, const CellLine& line) { widestRow_ = std::max(widestRow_, line.Last()); });
}

void Sheet::Reset()
{
    // The id and the row and column limits are kept; the header columns go back to the row-number
    // column alone.
    cells_.Clear();
    widestRow_ = -1;
    columns_.clear();
    rowLines_.Clear();
    sheetStyle_ = 0;
    view_ = SheetView{};
    print_ = PrintSettings{};
    protected_ = false;
    autoCalc_ = true;
    spans_.clear();
    headerCols_.Reset();
}

} // namespace rux::spread
