#pragma once
// One page of a workbook: cells addressed by column and row from 1, with row 0
// holding the column headers and column 0 the row headers (also addressed as
// -1000, the first of the row-header columns, with further ones from -999);
// column and row settings; its view state (active cell, selection, first shown
// cell) and its print settings.

#include "platform/spread/values/SheetLines.h"
#include "platform/spread/workbook/Cell.h"
#include "platform/spread/workbook/CellLine.h"
#include "platform/spread/workbook/RowHeaderColumns.h"
#include "platform/spread/workbook/RowTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rux::spread {

inline constexpr std::int32_t kMaxSheetColumns = 16384;
inline constexpr std::int32_t kMaxSheetRows = 1048576;
inline constexpr double kDefaultColumnWidth = 8.43; // in characters of the default font
inline constexpr double kDefaultRowHeight = 12.75;  // in points

struct SheetView {
    std::int32_t activeCol = 1;
    std::int32_t activeRow = 1;
    CellBlock selection;
    std::int32_t leftCol = 1; // first column shown
    std::int32_t topRow = 1;  // first row shown
    bool operator==(const SheetView&) const = default;
};

struct PrintSettings {
    bool border = true;
    bool colHeaders = true;
    bool color = false;
    bool grid = true;
    bool rowHeaders = true;
    bool shadows = true;
    std::wstring header;
    std::wstring footer;
    std::int32_t marginLeft = 720; // twips
    std::int32_t marginTop = 720;
    std::int32_t marginRight = 720;
    std::int32_t marginBottom = 720;
    std::int32_t orientation = 1; // 1 portrait, 2 landscape
    bool operator==(const PrintSettings&) const = default;
};

class Sheet {
public:
    explicit Sheet(std::uint32_t id);

    std::uint32_t Id() const { return id_; }
    const std::wstring& Name() const { return name_; }
    void SetName(std::wstring name) { name_ = std::move(name); }

    std::int32_t MaxCols() const { return maxCols_; }
    std::int32_t MaxRows() const { return maxRows_; }
    // Shrinking drops the cells beyond the new size.
    bool SetMaxCols(std::int32_t count);
    bool SetMaxRows(std::int32_t count);
    bool Contains(std::int32_t col, std::int32_t row) const;

    const Cell* Find(std::int32_t col, std::int32_t row) const;
    Cell* Find(std::int32_t col, std::int32_t row);
    // The cell, made when missing; the address must be inside the sheet.
    Cell& At(std::int32_t col, std::int32_t row);
    // The last column and row that hold a cell.
    void UsedExtent(std::int32_t* lastCol, std::int32_t* lastRow) const;
    // Calls visit(col, row, cell) for every stored cell, row by row.
    template <class Visit>
    void ForEachCell(Visit&& visit);
    template <class Visit>
    void ForEachCell(Visit&& visit) const;
    // The same for the stored cells of a block; the cost follows the cells, not the block's size.
    template <class Visit>
    void ForEachCellIn(const CellBlock& block, Visit&& visit) const;
    template <class Visit>
    void ForEachCellIn(const CellBlock& block, Visit&& visit);

    // The style that applies: the cell's own, else its row's, else its column's, else the sheet's.
    std::uint32_t StyleAt(std::int32_t col, std::int32_t row) const;
    // StyleAt for the cell at (col, row) already in hand, without finding it again.
    std::uint32_t StyleOf(const Cell& cell, std::int32_t col, std::int32_t row) const;
    std::uint32_t SheetStyle() const { return sheetStyle_; }
    void SetSheetStyle(std::uint32_t style) { sheetStyle_ = style; }

    LineSettings& Column(std::int32_t col);
    LineSettings& Row(std::int32_t row);
    // Changes a row's settings. A row without settings that the change leaves at the defaults gets none:
    // rows shown again or shown as they were, row by row over a long sheet, take no memory for it.
    template <class Change>
    void ChangeRow(std::int32_t row, Change&& change);
    const LineSettings* FindColumn(std::int32_t col) const;
    const LineSettings* FindRow(std::int32_t row) const;
    // Calls visit(index, settings) for every stored column or row setting, in order.
    template <class Visit>
    void ForEachColumnSetting(Visit&& visit)
    {
        for (auto& [col, line] : columns_)
            visit(col, line);
    }
    template <class Visit>
    void ForEachColumnSetting(Visit&& visit) const
    {
        for (const auto& [col, line] : columns_)
            visit(col, line);
    }
    template <class Visit>
    void ForEachRowSetting(Visit&& visit)
    {
        rowLines_.ForEach(visit);
    }
    template <class Visit>
    void ForEachRowSetting(Visit&& visit) const
    {
        rowLines_.ForEach(visit);
    }
    double ColumnWidth(std::int32_t col) const;
    double RowHeight(std::int32_t row) const;

    void InsertRows(std::int32_t row, std::int32_t count);
    void DeleteRows(std::int32_t row, std::int32_t count);
    void InsertCols(std::int32_t col, std::int32_t count);
    void DeleteCols(std::int32_t col, std::int32_t count);
    // Empties the cells of the block (clipped to the sheet); dataOnly keeps their styles.
    void ClearBlock(const CellBlock& block, bool dataOnly);
    // Drops every cell and setting; name, id and size stay.
    void Reset();

    SheetView& View() { return view_; }
    const SheetView& View() const { return view_; }
    PrintSettings& Print() { return print_; }
    const PrintSettings& Print() const { return print_; }
    // Whether formulas on this sheet are recalculated as soon as what they read changes.
    bool AutoCalc() const { return autoCalc_; }
    void SetAutoCalc(bool value) { autoCalc_ = value; }
    bool Protected() const { return protected_; }
    void SetProtected(bool value) { protected_ = value; }
    // The row-header columns: their count and the cells and settings of those beyond the row numbers.
    RowHeaderColumns& RowHeaderCols() { return headerCols_; }
    const RowHeaderColumns& RowHeaderCols() const { return headerCols_; }
    std::vector<CellBlock>& Spans() { return spans_; }
    const std::vector<CellBlock>& Spans() const { return spans_; }

private:
    // The style a cell without one of its own takes: its row's, else its column's, else the sheet's.
    std::uint32_t LineStyle(std::int32_t col, std::int32_t row) const;
    void MeasureWidestRow();

    std::uint32_t id_;
    std::wstring name_;
    std::int32_t maxCols_ = 500;
    std::int32_t maxRows_ = 500;
    // The rows that hold cells, by row from 0 (the column headers); each row's cells by column from 0.
    RowTable<CellLine> cells_;
    std::int32_t widestRow_ = -1; // the highest column of any row, kept so the used extent costs nothing
    std::map<std::int32_t, LineSettings> columns_;
    // Row settings, kept like the cells: a sheet filled row by row styles each row it fills.
    RowTable<LineSettings> rowLines_;
    std::uint32_t sheetStyle_ = 0;
    SheetView view_;
    PrintSettings print_;
    bool protected_ = false;
    bool autoCalc_ = true;
    std::vector<CellBlock> spans_;
    RowHeaderColumns headerCols_;
    // Where writes to a header column the sheet does not have go.
    Cell scratchCell_;
    LineSettings scratchLine_;
};

template <class Change>
void Sheet::ChangeRow(std::int32_t row, Change&& change)
{
    if (LineSettings* line = rowLines_.Find(row)) {
        change(*line);
        return;
    }
    LineSettings line;
    change(line);
    if (!(line == LineSettings{}))
        Row(row) = std::move(line);
}

template <class Visit>
void Sheet::ForEachCell(Visit&& visit)
{
    cells_.ForEach([&](std::int32_t row, CellLine& line) {
        line.ForEach([&](std::int32_t col, Cell& cell) { visit(col, row, cell); });
    });
}

template <class Visit>
void Sheet::ForEachCell(Visit&& visit) const
{
    cells_.ForEach([&](std::int32_t row, const CellLine& line) {
        line.ForEach([&](std::int32_t col, const Cell& cell) { visit(col, row, cell); });
    });
}

template <class Visit>
void Sheet::ForEachCellIn(const CellBlock& block, Visit&& visit) const
{
    cells_.ForEachIn(block.row, block.row2, [&](std::int32_t row, const CellLine& line) {
        line.ForEachIn(block.col, block.col2, [&](std::int32_t col, const Cell& cell) { visit(col, row, cell); });
    });
}

template <class Visit>
void Sheet::ForEachCellIn(const CellBlock& block, Visit&& visit)
{
    cells_.ForEachIn(block.row, block.row2, [&](std::int32_t row, CellLine& line) {
        line.ForEachIn(block.col, block.col2, [&](std::int32_t col, Cell& cell) { visit(col, row, cell); });
    });
}

} // namespace rux::spread
