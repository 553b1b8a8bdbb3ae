#pragma once
// What the grid holds: columns with a width and a header caption, and rows
// with one text and one 32-bit data value per column. A text never written is
// null (an absent string), which reads back as empty.

#include "platform/base/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace rux::simplegrid {

using CellText = std::optional<std::wstring>;

class GridCells {
public:
    static constexpr LONG NewColumnWidth = 40;

    LONG ColumnCount() const { return LONG(widths_.size()); }
    LONG RowCount() const { return LONG(rows_.size()); }
    bool IsColumn(LONG column) const { return column >= 0 && column < ColumnCount(); }
    bool IsRow(LONG row) const { return row >= 0 && row < RowCount(); }

    // New columns get width 40, a null header and, in every row, a null text and data 0.
    // Throws std::bad_alloc when memory runs out; nothing changes then.
    void SetColumnCount(LONG count);
    // Inserts a row of null texts and zero data at index (0..RowCount); throws std::bad_alloc.
    void InsertRow(LONG index);
    void DeleteRow(LONG index);
    void DeleteAllRows();

    LONG Width(LONG column) const { return widths_[std::size_t(column)]; }
    void SetWidth(LONG column, LONG width) { widths_[std::size_t(column)] = width; }
    const std::vector<LONG>& Widths() const { return widths_; }
    const CellText& Header(LONG column) const { return headers_[std::size_t(column)]; }
    void SetHeader(LONG column, CellText header) { headers_[std::size_t(column)] = std::move(header); }

    const CellText& Text(LONG row, LONG column) const { return At(row, column).text; }
    void SetText(LONG row, LONG column, CellText text) { At(row, column).text = std::move(text); }
    LONG Data(LONG row, LONG column) const { return At(row, column).data; }
    void SetData(LONG row, LONG column, LONG data) { At(row, column).data = data; }

private:
    struct Cell {
        CellText text;
        LONG data = 0;
    };
    using Row = std::vector<Cell>;

    Cell& At(LONG row, LONG column) { return rows_[std::size_t(row)][std::size_t(column)]; }
    const Cell& At(LONG row, LONG column) const { return rows_[std::size_t(row)][std::size_t(column)]; }

    std::vector<LONG> widths_;
    std::vector<CellText> headers_;
    std::vector<Row> rows_;
};

} // namespace rux::simplegrid
