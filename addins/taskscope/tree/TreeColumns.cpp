/*
 * Draws the task tree in the sheet's extra row header columns, one column per level, as cells
 * whose text names a glyph. UpdateTreeColumns fits the number of columns to the deepest task and
 * tells whether it changed; it sets up captions and looks but not the glyphs of the task rows,
 * which the layout functions write. A row's lines depend on the next shown row below it, so hidden
 * states must be up to date before a layout. The functions open to callers keep the operation
 * cell, which the helpers move freely.
 */
#include "addins/taskscope/tree/TreeColumns.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rux::taskscope {

namespace {

LONG HeaderCols(IGrid* sheet)
{
    LONG count = 1;
    sheet->get_RowHeaderCols(&count);
    return count;
}

// A glyph cell: owner drawn, its text naming the glyph. A cell whose type the caller made owner drawn
// already (a whole block at once) only takes the text.
void PutGlyph(IGrid* sheet, LONG col, LONG row, const wchar_t* glyph, bool typed)
{
    // SetText takes the cell's coordinates, so this path leaves the operation cell alone.
    if (typed) {
        sheet->SetText(col, row, CComVariant(glyph));
        return;
    }
    sheet->put_Col(col);
    sheet->put_Row(row);
    sheet->put_CellType(CellTypeOwnerDrawn);
    sheet->put_Text(CComBSTR(glyph));
}

// Puts the tree columns of rows first to last into block mode and applies what set does.
template <typename Set>
void InBlock(IGrid* sheet, LONG headerCols, LONG first, LONG last, Set set)
{
    sheet->put_Col(kTreeLevelColumn);
    // The last tree column is the header count less 1001: 4 header columns end at -997.
    sheet->put_Col2(headerCols - 1001);
    sheet->put_Row(first);
    sheet->put_Row2(last);
    // Without block mode the calls in set would not reach the whole range, so they are skipped.
    if (FAILED(sheet->put_BlockMode(VARIANT_TRUE)))
        return;
    set();
    sheet->put_BlockMode(VARIANT_FALSE);
}

void LookOfTreeColumns(const TreeView& view, LONG headerCols)
{
    IGrid* sheet = view.sheet;
    // Level 1 is column -999, and the levels run up to the last tree column. The caption shows the
    // level number.
    for (LONG level = 1; level < headerCols; ++level) {
        sheet->put_Row(-1);
        sheet->put_ColWidth(level - 1000, 2.59);
        sheet->put_Col(level - 1000);
        sheet->put_Row(0);
        sheet->put_Text(CComBSTR(std::to_wstring(level).c_str()));
    }
    LONG maxRows = 0;
    sheet->get_MaxRows(&maxRows);
    OLE_COLOR gridColor = 0;
    sheet->get_GridColor(&gridColor);
    InBlock(sheet, headerCols, 1, maxRows, [&] { sheet->put_BackColor(gridColor); });
    // Starts at two past the task count because the row right after the last task is the blank
    // row, which LayoutAllTreeGlyphs covers.
    InBlock(sheet, headerCols, view.rows.Count() + 2, maxRows, [&] {
        sheet->put_CellType(CellTypeOwnerDrawn);
        sheet->put_Text(CComBSTR(L""));
    });
}

const wchar_t* BoxGlyph(const TreeView& view, LONG index)
{
    const LONG depth = view.rows.DepthAt(index + 1);
    // In depth-first order the row below a task is its first child when it is one level deeper.
    if (index + 1 < view.rows.Count() && view.rows.DepthAt(index + 2) == depth + 1) {
        VARIANT_BOOL collapsed = VARIANT_FALSE;
        view.rows.TaskAt(index + 1)->get_Collapsed(&collapsed);
        return collapsed == VARIANT_TRUE ? L"plus" : L"minus";
    }
    // A task without children gets a dot below another task and an empty cell at the top level.
    return depth > 0 ? L"dot" : L"";
}

void LayoutRow(const TreeView& view, LONG headerCols, LONG row, LONG nextShownDepth, bool typed = false)
{
    IGrid* sheet = view.sheet;
    const LONG count = view.rows.Count();
    // Rows past the last task have no depth to read, so their tree cells are only emptied.
    if (row > count) {
        for (LONG col = kTreeLevelColumn; col <= headerCols - 1001; ++col)
            PutGlyph(sheet, col, row, L"", typed);
        return;
    }
    const LONG index = row - 1;
    const LONG depth = view.rows.DepthAt(index + 1);
    // For a task of depth 2 whose next shown row has depth 1, level 1 gets across_line and level 2
    // end_line. The task's own glyph follows in the next column, and the rest of the row is
    // emptied to remove glyphs of an earlier layout.
    for (LONG level = 1; level <= depth; ++level)
        PutGlyph(sheet, level - 1000, row, nextShownDepth >= level ? L"across_line" : L"end_line", typed);
    PutGlyph(sheet, kTreeLevelColumn + depth, row, BoxGlyph(view, index), typed);
    for (LONG col = kTreeLevelColumn + depth + 1; col <= headerCols - 1001; ++col)
        PutGlyph(sheet, col, row, L"", typed);
}

// The result -1 is below each level, so all lines of the last shown row end there. RowIsHidden
// moves the operation cell, which the callers have to keep.
LONG NextShownDepth(const TreeView& view, LONG row)
{
    for (LONG below = row + 1; below <= view.rows.Count(); ++below)
        if (!RowIsHidden(view.sheet, below))
            return view.rows.DepthAt(below);
    return -1;
}

} // namespace

bool UpdateTreeColumns(const TreeView& view)
{
    const LONG depth = view.rows.MaxDepth();
    LONG headerCols = HeaderCols(view.sheet);
    // A deepest task at depth 2 needs 4 header columns: the ordinary one and one for each of the
    // depths 0, 1 and 2. A flat list gets by with the ordinary one.
    if ((depth == 0 && headerCols == 1) || headerCols == depth + 2)
        return false;
    CellPositionScope keep(view.sheet);
    view.sheet->put_RowHeaderCols(1);
    if (depth > 0)
        view.sheet->put_RowHeaderCols(depth + 2);
    // The count is read back because the sheet's answer to the change was not checked; the looks
    // must fit the columns that are really there.
    headerCols = HeaderCols(view.sheet);
    if (headerCols > 1)
        LookOfTreeColumns(view, headerCols);
    return true;
}

void LayoutAllTreeGlyphs(const TreeView& view)
{
    // One row more than there are tasks, so that the blank row is emptied too.
    LayoutTreeRowsAnew(view, 1, view.rows.Count() + 1);
}

void LayoutTreeRowsAnew(const TreeView& view, LONG first, LONG last)
{
    const LONG headerCols = HeaderCols(view.sheet);
    const LONG count = view.rows.Count();
    first = std::max<LONG>(first, 1);
    // The range may reach the blank row but not beyond it. An empty range returns below, before
    // the vectors are sized from it.
    last = std::min(last, count + 1);
    if (headerCols == 1 || first > last)
        return;
    CellPositionScope keep(view.sheet);
    const auto size = static_cast<std::size_t>(last - first + 1);
    // The hidden states are read once up front, so the pass from the bottom up needs no further
    // sheet calls.
    std::vector<bool> hidden(size, false);
    for (LONG row = first; row <= last; ++row)
        hidden[static_cast<std::size_t>(row - first)] = RowIsHidden(view.sheet, row);
    // The depth of the next shown row below each row, found from the bottom up.
    std::vector<LONG> nextShown(size, -1);
    // Only the last row has to search below the range; each row above takes its answer from its
    // neighbour.
    nextShown[size - 1] = NextShownDepth(view, last);
    for (LONG row = last - 1; row >= first; --row) {
        const auto at = static_cast<std::size_t>(row - first);
        // With row 6 hidden and row 7 shown at depth 1, row 6 takes 1 from row 7 and row 5
        // inherits that 1 from row 6.
        nextShown[at] = hidden[at + 1] ? nextShown[at + 1] : view.rows.DepthAt(row + 1);
    }
    // The glyph cells of the rows are made owner drawn as one block; each shown row then takes its texts.
    InBlock(view.sheet, headerCols, first, last, [&] { view.sheet->put_CellType(CellTypeOwnerDrawn); });
    // Hidden rows get no texts here, so rows that come back into view must be laid out again.
    for (LONG row = first; row <= last; ++row)
        if (const auto at = static_cast<std::size_t>(row - first); !hidden[at])
            LayoutRow(view, headerCols, row, nextShown[at], true);
}

void LayoutTreeGlyphs(const TreeView& view, LONG first, LONG last)
{
    const LONG headerCols = HeaderCols(view.sheet);
    if (headerCols == 1)
        return;
    CellPositionScope keep(view.sheet);
    // Each row searches for its next shown row anew and sets its cells one by one, which suits a
    // few rows; LayoutTreeRowsAnew shares that work over a long range.
    for (LONG row = first < 1 ? 1 : first; row <= last && row <= view.rows.Count() + 1; ++row)
        if (!RowIsHidden(view.sheet, row))
            LayoutRow(view, headerCols, row, NextShownDepth(view, row));
}

void ClearTreeRows(const TreeView& view, LONG first, LONG last)
{
    if (first > last)
        return;
    CellPositionScope keep(view.sheet);
    // The rows are shown again as well as emptied, so a hidden state left by an earlier task does
    // not stick to the row.
    for (LONG row = first; row <= last; ++row) {
        view.sheet->put_Row(row);
        view.sheet->put_RowHidden(VARIANT_FALSE);
    }
    const LONG headerCols = HeaderCols(view.sheet);
    if (headerCols > 1)
        InBlock(view.sheet, headerCols, first, last, [&] {
            view.sheet->put_CellType(CellTypeOwnerDrawn);
            view.sheet->put_Text(CComBSTR(L""));
        });
}

void LayoutAroundRow(const TreeView& view, LONG row)
{
    // The row above draws its lines and its box from what follows it, so a change in this row can
    // alter its glyphs. Hidden rows in between are passed over.
    const LONG above = FindPrevVisibleRow(view.sheet, row);
    if (above >= 1)
        LayoutTreeGlyphs(view, above, above);
    // The row below is laid out as well: it is the blank row when the changed row was the last.
    LayoutTreeGlyphs(view, row, row + 1);
}

} // namespace rux::taskscope
