/*
 * Stores a sheet's cells as a map from row to CellLine, beside maps of row and column settings.
 * Lookups go through FindLine, which remembers the last row found, so code that removes or
 * renumbers rows must call ForgetCachedLine. Column kFirstRowHeaderColumn is another name for
 * column 0; other negative columns go to headerCols_. widestRow_ keeps the highest column in use
 * and is measured again when columns are removed or shifted.
 */
#include "Sheet.h"

#include <algorithm>
#include <cstdint>

namespace rux::spread {

namespace {

// Moves the entries from `at` on by count (back when negative); those that pass limit are dropped.
template <class T>
void ShiftKeys(std::map<std::int32_t, T>& items, std::int32_t at, std::int32_t count, std::int32_t limit)
{
    // The entries are taken out together before their keys change, so a shifted key cannot meet
    // one that has yet to move. Extracting nodes moves no values, however large a line is.
    std::vector<typename std::map<std::int32_t, T>::node_type> moved;
    for (auto item = items.lower_bound(at); item != items.end();)
        moved.push_back(items.extract(item++));
    for (auto& node : moved) {
        node.key() += count;
        // The moved keys ascend and lie above those left in the map, so the end is the right hint
        // for each insertion.
        if (node.key() <= limit)
            items.insert(items.end(), std::move(node));
    }
}

template <class T>
void InsertAt(std::map<std::int32_t, T>& items, std::int32_t at, std::int32_t count, std::int32_t limit)
{
    ShiftKeys(items, at, count, limit);
}

template <class T>
void EraseAt(std::map<std::int32_t, T>& items, std::int32_t at, std::int32_t count)
{
    // Added in 64 bits and capped, so a huge count cannot overflow. With at 3 and count 2, end is
    // 5: keys 3 and 4 go, and key 5 becomes 3.
    auto end = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(at) + count, INT32_MAX));
    items.erase(items.lower_bound(at), items.lower_bound(end));
    ShiftKeys(items, end, -count, INT32_MAX);
}

template <class T>
void DropBeyond(std::map<std::int32_t, T>& items, std::int32_t limit)
{
    items.erase(items.upper_bound(limit), items.end());
}

} // namespace

Sheet::Sheet(std::uint32_t id) : id_(id) {}

bool Sheet::SetMaxCols(std::int32_t count)
{
    if (count < 0 || count > kMaxSheetColumns)
        return false;
    maxCols_ = count;
    // When no cell lies beyond the new limit, the walk over the rows is spared.
    if (widestRow_ > count) {
        for (auto& [row, line] : cells_)
            line.DropBeyond(count);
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
    // The remembered line may be among those dropped next, which would leave a dangling pointer.
    ForgetCachedLine();
    DropBeyond(cells_, count);
    DropBeyond(rowLines_, count);
    headerCols_.DropRowsBeyond(count);
    return true;
}

bool Sheet::Contains(std::int32_t col, std::int32_t row) const
{
    bool headerCol = col == kFirstRowHeaderColumn || headerCols_.Holds(col);
    return (col >= 0 || headerCol) && row >= 0 && col <= maxCols_ && row <= maxRows_;
}

const CellLine* Sheet::FindLine(std::int32_t row) const
{
    // Calls for neighbouring cells of a row skip the map search. The pointer stays good while
    // other rows are added, since map nodes do not move. A missing row is not remembered, so one
    // made later is found.
    if (row == cachedRow_)
        return cachedLine_;
    auto found = cells_.find(row);
    if (found == cells_.end())
        return nullptr;
    cachedRow_ = row;
    cachedLine_ = &found->second;
    return cachedLine_;
}

const Cell* Sheet::Find(std::int32_t col, std::int32_t row) const
{
    if (col < 0)
        return col == kFirstRowHeaderColumn ? Find(0, row) : headerCols_.Find(col, row);
    const CellLine* line = FindLine(row);
    return line != nullptr ? line->Find(col) : nullptr;
}

Cell* Sheet::Find(std::int32_t col, std::int32_t row)
{
    return const_cast<Cell*>(static_cast<const Sheet*>(this)->Find(col, row));
}

// Returns the cell, making its row and itself when missing. The reference may not outlast the next
// At on the same row, because a new cell can move the others.
Cell& Sheet::At(std::int32_t col, std::int32_t row)
{
    if (col == kFirstRowHeaderColumn)
        col = 0;
    if (col < 0) {
        if (headerCols_.Holds(col))
            return headerCols_.At(col, row);
        // A header column that is not held gets a blank scratch cell, so the caller can write
        // without a check. What is written there is lost at the next such call.
        scratchCell_ = Cell{};
        return scratchCell_;
    }
    auto* line = const_cast<CellLine*>(FindLine(row));
    if (line == nullptr) {
        line = &cells_[row];
        cachedRow_ = row;
        cachedLine_ = line;
    }
    widestRow_ = std::max(widestRow_, col);
    return line->At(col);
}

void Sheet::UsedExtent(std::int32_t* lastCol, std::int32_t* lastRow) const
{
    *lastRow = cells_.empty() ? -1 : cells_.rbegin()->first;
    *lastCol = widestRow_;
}

std::uint32_t Sheet::StyleAt(std::int32_t col, std::int32_t row) const
{
    // The nearest setting wins: cell, then row, then column, then sheet. An unstyled cell in a row
    // with style 4 and a column with style 7 gets 4.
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
        // As in At, settings for a column that is not held go to a scratch line that the next such
        // call resets.
        scratchLine_ = LineSettings{};
        return scratchLine_;
    }
    return columns_[col];
}

LineSettings& Sheet::Row(std::int32_t row)
{
    return rowLines_[row];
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
    if (rowLines_.empty())
        return nullptr;
    auto found = rowLines_.find(row);
    return found != rowLines_.end() ? &found->second : nullptr;
}

double Sheet::ColumnWidth(std::int32_t col) const
{
    const LineSettings* line = FindColumn(col);
    // A negative size means not set and gives the default; 0 is a real width.
    return line != nullptr && line->size >= 0 ? line->size : kDefaultColumnWidth;
}

double Sheet::RowHeight(std::int32_t row) const
{
    const LineSettings* line = FindRow(row);
    return line != nullptr && line->size >= 0 ? line->size : kDefaultRowHeight;
}

void Sheet::InsertRows(std::int32_t row, std::int32_t count)
{
    ForgetCachedLine();
    // Cells, row settings and header columns must shift alike, or heights and headers would end up
    // beside the wrong rows. Rows pushed past maxRows_ are lost.
    InsertAt(cells_, row, count, maxRows_);
    InsertAt(rowLines_, row, count, maxRows_);
    headerCols_.InsertRows(row, count, maxRows_);
}

void Sheet::DeleteRows(std::int32_t row, std::int32_t count)
{
    ForgetCachedLine();
    EraseAt(cells_, row, count);
    EraseAt(rowLines_, row, count);
    headerCols_.DeleteRows(row, count);
}

void Sheet::InsertCols(std::int32_t col, std::int32_t count)
{
    for (auto& [row, line] : cells_)
        line.Insert(col, count, maxCols_);
    // Shifting can raise the last column or push cells past the limit, so the old maximum no
    // longer holds.
    MeasureWidestRow();
    InsertAt(columns_, col, count, maxCols_);
}

void Sheet::DeleteCols(std::int32_t col, std::int32_t count)
{
    for (auto& [row, line] : cells_)
        line.Erase(col, count);
    MeasureWidestRow();
    EraseAt(columns_, col, count);
}

void Sheet::ClearBlock(const CellBlock& block, bool dataOnly)
{
    // Walks only rows and cells that exist, so clearing a huge block creates nothing and costs no
    // more than what is stored in those rows.
    for (auto line = cells_.lower_bound(std::max(0, block.row)); line != cells_.end() && line->first <= block.row2; ++line)
        line->second.ForEachIn(std::max(0, block.col), block.col2, [&](std::int32_t, Cell& cell) { cell.Clear(dataOnly); });
    headerCols_.ClearBlock(block, dataOnly);
}

void Sheet::MeasureWidestRow()
{
    widestRow_ = -1;
    // Each line knows its last index, so this takes one step per row; without cells the result
    // stays -1.
    for (const auto& [row, line] : cells_)
        widestRow_ = std::max(widestRow_, line.Last());
}

void Sheet::Reset()
{
    // Must come before the rows are destroyed. The sheet's id and its column and row limits are
    // not touched here.
    ForgetCachedLine();
    cells_.clear();
    widestRow_ = -1;
    columns_.clear();
    rowLines_.clear();
    sheetStyle_ = 0;
    view_ = SheetView{};
    print_ = PrintSettings{};
    protected_ = false;
    autoCalc_ = true;
    spans_.clear();
    headerCols_.Reset();
}

} // namespace rux::spread
