#pragma once
// The row-header columns of a sheet left of column 1. A sheet has Count() of
// them, numbered from -1000 up: -1000 is the row-number column (the sheet's
// own column 0), and the further ones, -999 onwards, are kept here, each with
// its line settings and its cells by row (row 0 its column-header cell).

#include "platform/spread/values/SheetLines.h"
#include "platform/spread/workbook/Cell.h"
#include "platform/spread/workbook/CellLine.h"

#include <cstdint>
#include <vector>

namespace rux::spread {

inline constexpr std::int32_t kFirstRowHeaderColumn = -1000;
// Keeps the last header column below -1, which addresses all columns.
inline constexpr std::int32_t kMaxRowHeaderCols = 999;

class RowHeaderColumns {
public:
    std::int32_t Count() const { return 1 + static_cast<std::int32_t>(columns_.size()); }
    // 1 to kMaxRowHeaderCols; fewer columns drop the ones beyond with their cells.
    bool SetCount(std::int32_t count);
    // The number of the last header column (-1000 when there is only the row-number column).
    std::int32_t Last() const { return kFirstRowHeaderColumn + Count() - 1; }
    // Whether col is one of the columns -999 onwards that the sheet has.
    bool Holds(std::int32_t col) const { return col > kFirstRowHeaderColumn && col <= Last(); }

    const Cell* Find(std::int32_t col, std::int32_t row) const;
    Cell* Find(std::int32_t col, std::int32_t row);
    // The cell, made when missing; col must be held. lastRow, the sheet's last, bounds a column's growth.
    Cell& At(std::int32_t col, std::int32_t row, std::int32_t lastRow = -1);
    const LineSettings* FindLine(std::int32_t col) const;
    // col must be held.
    LineSettings& Line(std::int32_t col);

    void InsertRows(std::int32_t row, std::int32_t count, std::int32_t maxRows);
    void DeleteRows(std::int32_t row, std::int32_t count);
    void DropRowsBeyond(std::int32_t maxRows);
    void ClearBlock(const CellBlock& block, bool dataOnly);
    void Reset() { columns_.clear(); }

    // Calls visit(col, row, cell) for every stored cell, column by column; ForEachCellInRows only for those
    // of the rows from row to row2.
    template <class Visit>
    void ForEachCell(Visit&& visit) const
    {
        ForEachCellInRows(0, INT32_MAX, visit);
    }
    template <class Visit>
    void ForEachCellInRows(std::int32_t row, std::int32_t row2, Visit&& visit) const
    {
        for (std::size_t i = 0; i < columns_.size(); ++i)
            columns_[i].cells.ForEachIn(row, row2,
                                        [&](std::int32_t at, const Cell& cell) { visit(ColumnOf(i), at, cell); });
    }

private:
    struct Column {
        LineSettings line;
        CellLine cells; // by row
    };
    static std::int32_t ColumnOf(std::size_t index)
    {
        return kFirstRowHeaderColumn + 1 + static_cast<std::int32_t>(index);
    }
    static std::size_t IndexOf(std::int32_t col) { return static_cast<std::size_t>(col - kFirstRowHeaderColumn - 1); }

    std::vector<Column> columns_;
};

} // namespace rux::spread
