#pragma once
// The control's addressing and editing state, shared by every dispatch member:
// the working sheet that property calls address, the addressed cell or block
// (-1 for all columns or rows, 0 for the headers), block mode, edit mode and
// the redraw switch. Sheet-bound view state (active cell, selection, first
// shown cell) lives in each sheet's SheetView.

#include "platform/spread/workbook/Sheet.h"

#include <cstdint>

namespace rux::spread {

struct SpreadState {
    int workingSheet = 0; // index from 0
    std::int32_t col = 1;
    std::int32_t row = 1;
    std::int32_t col2 = 1;
    std::int32_t row2 = 1;
    bool blockMode = false;
    bool editMode = false;
    bool editReplace = false;
    bool redraw = true;
    std::int32_t clientWidth = 0; // pixels of the sheet window, set by the view
    std::int32_t clientHeight = 0;

    // The addressed cells clipped to the sheet: -1 widens to the whole sheet
    // from row or column 1 (0 is kept when given, for the headers; columns
    // from -1000 are the row-header columns).
    CellBlock Block(const Sheet& sheet) const
    {
        std::int32_t firstCol = col;
        std::int32_t firstRow = row;
        std::int32_t lastCol = blockMode ? col2 : col;
        std::int32_t lastRow = blockMode ? row2 : row;
        if (firstCol == -1 || lastCol == -1) {
            firstCol = 1;
            lastCol = sheet.MaxCols();
        }
        if (firstRow == -1 || lastRow == -1) {
            firstRow = 1;
            lastRow = sheet.MaxRows();
        }
        if (firstCol > lastCol)
            std::swap(firstCol, lastCol);
        if (firstRow > lastRow)
            std::swap(firstRow, lastRow);
        // A block that starts in the row-header columns stays within those the sheet has.
        if (firstCol < -1)
            lastCol = std::min(lastCol, sheet.RowHeaderCols().Last());
        return CellBlock{firstCol, firstRow, std::min(lastCol, sheet.MaxCols()), std::min(lastRow, sheet.MaxRows())};
    }
    bool AllColumns() const { return col == -1 || (blockMode && col2 == -1); }
    // Back to the first sheet and cell, as a new workbook starts; the window keeps its size, which only the
    // view's window sets.
    void ResetForNewWorkbook()
    {
        SpreadState fresh;
        fresh.clientWidth = clientWidth;
        fresh.clientHeight = clientHeight;
        *this = fresh;
    }
    bool AllRows() const { return row == -1 || (blockMode && row2 == -1); }
};

// A block as the callers give it (-1 for all columns or rows) clipped to the sheet, as Block does.
inline CellBlock WidenedBlock(const Sheet& sheet, const CellBlock& block)
{
    SpreadState state;
    state.blockMode = true;
    state.col = block.col;
    state.row = block.row;
    state.col2 = block.col2;
    state.row2 = block.row2;
    return state.Block(sheet);
}

} // namespace rux::spread
