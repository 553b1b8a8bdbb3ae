/*
 * Draws the grid in layers: header, grid lines, cell faces with their texts, and the frame last.
 * Paint does this for the whole control, while PaintCell and PaintHeaderCell refresh a single face
 * and rely on the lines and edges of an earlier Paint. The pens and brushes are made once from the
 * system colours and shared by these steps, so RecreateTools has to be called after a colour
 * change. Faces are computed to leave the one-pixel lines between them uncovered, so a change to
 * an offset in one step has to be matched in the others.
 */
#include "controls/simplegrid/GridPainter.h"

#include "platform/gdi/objects/Gdi.h"

namespace rux::simplegrid {

namespace {

const wchar_t* TextOf(const CellText& text)
{
    return text ? text->c_str() : L"";
}

RECT Shrunk(const RECT& rect, LONG dx, LONG dy)
{
    return RECT{rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

void Line(HDC dc, LONG x1, LONG y1, LONG x2, LONG y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Restores the device context's selections and colours when a drawing step ends.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    // This also takes the pens and brushes out of the device context, which has to happen before
    // DeleteTools can delete them.
    ~SavedDc() { RestoreDC(dc_, saved_); }

private:
    HDC dc_;
    int saved_;
};

} // namespace

GridPainter::GridPainter()
{
    CreateTools();
    ownFont_ =
        CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
    // The stock font stands in when creation fails; it is not kept in ownFont_, so the destructor
    // does not delete it.
    font_ = ownFont_ ? ownFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

GridPainter::~GridPainter()
{
    DeleteTools();
    if (ownFont_)
        DeleteObject(ownFont_);
}

void GridPainter::CreateTools()
{
    tools_.light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    tools_.dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    tools_.grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    tools_.headerFace = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    tools_.cellFace = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    tools_.highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
}

void GridPainter::DeleteTools()
{
    for (HGDIOBJ object : {HGDIOBJ(tools_.light), HGDIOBJ(tools_.dark), HGDIOBJ(tools_.grid),
                           HGDIOBJ(tools_.headerFace), HGDIOBJ(tools_.cellFace), HGDIOBJ(tools_.highlight)})
        if (object)
            DeleteObject(object);
    // Clearing the handles keeps a second call from deleting them again.
    tools_ = Tools{};
}

void GridPainter::RecreateTools()
{
    DeleteTools();
    CreateTools();
}

void GridPainter::SetFont(HFONT font)
{
    if (font == font_)
        return;
    // Only the font made in the constructor is deleted here, once another replaces it; a font
    // handed in is merely remembered.
    if (ownFont_ && ownFont_ != font) {
        DeleteObject(ownFont_);
        ownFont_ = nullptr;
    }
    font_ = font;
}

void GridPainter::Paint(HDC dc, const RECT& bounds, const GridView& view) const
{
    const RECT inner = view.geometry.ownFrame ? Shrunk(bounds, 1, 1) : bounds;
    DrawHeader(dc, inner, view);
    DrawGridLines(dc, inner, view);
    DrawCells(dc, inner, view);
    // Comes last because the last column and a cut-off bottom row may be drawn past the inner
    // rectangle, over the frame's pixels.
    if (view.geometry.ownFrame)
        DrawBorder(dc, bounds);
}

void GridPainter::DrawCaption(HDC dc, const RECT& face, const CellText& caption) const
{
    RECT text = RECT{face.left + 4, face.top + 1, face.right - 4, face.bottom - 1};
    // The length -1 makes DrawTextW read up to the terminator, so a caption shows only up to an
    // embedded null character.
    DrawTextW(dc, TextOf(caption), -1, &text, DT_WORD_ELLIPSIS | DT_BOTTOM);
}

// Each column is a raised button: light left and top edges, dark right and bottom ones. LineTo
// leaves out its end point, so the next stroke begins on that pixel and the corners close. A
// column at x 0 with width 40 has its edges at 0 and 39, and the next one starts at 40.
void GridPainter::DrawHeader(HDC dc, RECT bounds, const GridView& view) const
{
    SavedDc saved(dc);
    SelectObject(dc, font_);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const LONG bottom = bounds.top + view.geometry.rowHeight - 1;
    LONG x = bounds.left;
    for (LONG column = 0; column < view.cells.ColumnCount() && x < bounds.right; ++column) {
        const LONG right = x + view.cells.Width(column) - 1;
        SelectObject(dc, tools_.light);
        MoveToEx(dc, x, bottom, nullptr);
        LineTo(dc, x, bounds.top);
        LineTo(dc, right, bounds.top);
        SelectObject(dc, tools_.dark);
        LineTo(dc, right, bottom);
        LineTo(dc, x, bottom);
        const RECT face{x + 1, bounds.top + 1, right, bottom};
        FillRect(dc, &face, tools_.headerFace);
        DrawCaption(dc, face, view.cells.Header(column));
        x = right + 1;
    }
    // The space right of the last column becomes one more header face, without a right edge
    // because it runs on to the border of the bounds.
    if (x < bounds.right) {
        SelectObject(dc, tools_.dark);
        Line(dc, bounds.right - 1, bottom, x, bottom);
        SelectObject(dc, tools_.light);
        LineTo(dc, x, bounds.top);
        LineTo(dc, bounds.right, bounds.top);
        const RECT face{x + 1, bounds.top + 1, bounds.right, bottom};
        FillRect(dc, &face, tools_.headerFace);
    }
}

void GridPainter::DrawGridLines(HDC dc, RECT bounds, const GridView& view) const
{
    const LONG rowHeight = view.geometry.rowHeight;
    const LONG y = bounds.top + rowHeight;
    if (bounds.bottom < y || rowHeight <= 0)
        return;
    SavedDc saved(dc);
    SelectObject(dc, tools_.grid);
    LONG x = bounds.left;
    Line(dc, x, y, x, bounds.bottom);
    for (LONG column = 0; column < view.cells.ColumnCount() && x < bounds.right; ++column) {
        x += view.cells.Width(column);
        Line(dc, x, y, x, bounds.bottom);
    }
    // Each line is the last pixel row of its data row. With bounds from 0 to 100 and rowHeight 21,
    // y is 21 and the three lines lie at 41, 62 and 83.
    const LONG lines = (bounds.bottom - y) / rowHeight;
    for (LONG k = 1; k <= lines; ++k)
        Line(dc, bounds.left, y - 1 + k * rowHeight, bounds.right, y - 1 + k * rowHeight);
}

// Leaves font, pen, brush and colours changed in the device context, so callers select the font
// and hold a SavedDc around it.
void GridPainter::DrawCellFace(HDC dc, const RECT& face, const GridView& view, LONG row, LONG column) const
{
    const bool selected = row == view.selectedRow;
    if (selected && column == view.selectedCol) {
        // Rectangle outlines with the selected pen and fills with the selected brush, so the
        // selected cell gets a border in the grid colour that sets it apart from the rest of its
        // highlighted row.
        SelectObject(dc, tools_.grid);
        SelectObject(dc, tools_.highlight);
        Rectangle(dc, face.left, face.top, face.right, face.bottom);
    } else {
        FillRect(dc, &face, selected ? tools_.highlight : tools_.cellFace);
    }
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // DrawCells also comes here for slots below the last row; they get a background but have no
    // cell to read a text from.
    if (row < view.cells.RowCount()) {
        RECT text = Shrunk(face, 4, 1);
        DrawTextW(dc, TextOf(view.cells.Text(row, column)), -1, &text, DT_WORD_ELLIPSIS);
    }
}

void GridPainter::DrawCells(HDC dc, RECT bounds, const GridView& view) const
{
    SavedDc saved(dc);
    SelectObject(dc, font_);
    const LONG rowHeight = view.geometry.rowHeight;
    const LONG last = view.geometry.LastVisibleRow(view.topRow);
    for (LONG row = view.topRow; row <= last; ++row) {
        const LONG y = bounds.top - 1 + (row - view.topRow + 1) * rowHeight;
        LONG x = bounds.left;
        for (LONG column = 0; column < view.cells.ColumnCount() && x < bounds.right; ++column) {
            // Starts one pixel right of the column's line and stops before the next one. For the
            // top row with rowHeight 21 and bounds at 0, y is 20 and the face covers 21 to 40,
            // just above the line at 41.
            const RECT face{x + 1, y + 1, x + view.cells.Width(column), y + rowHeight};
            DrawCellFace(dc, face, view, row, column);
            x += view.cells.Width(column);
        }
        if (x < bounds.right) {
            const RECT rest{x + 1, y + 1, bounds.right, y + rowHeight};
            FillRect(dc, &rest, tools_.cellFace);
        }
    }
}

// Draws dark left and top edges and light right and bottom ones, so the grid looks sunken. The
// strokes continue from one another, and the last ends one pixel beyond the left edge because
// LineTo leaves out its end point.
void GridPainter::DrawBorder(HDC dc, const RECT& bounds) const
{
    SavedDc saved(dc);
    SelectObject(dc, tools_.dark);
    MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
    LineTo(dc, bounds.left, bounds.top);
    LineTo(dc, bounds.right - 1, bounds.top);
    SelectObject(dc, tools_.light);
    LineTo(dc, bounds.right - 1, bounds.bottom - 1);
    LineTo(dc, bounds.left - 1, bounds.bottom - 1);
}

void GridPainter::PaintCell(HDC dc, const GridView& view, LONG row, LONG column) const
{
    const GridCellRect cell = view.geometry.CellRect(row, column, view.topRow, view.cells.Widths());
    if (!cell.visible)
        return;
    SavedDc saved(dc);
    SelectObject(dc, font_);
    // CellRect includes the line on the left and the one at the bottom; both are cut off here,
    // which gives the same face as in DrawCells.
    const RECT face{cell.rect.left + 1, cell.rect.top, cell.rect.right, cell.rect.bottom - 1};
    DrawCellFace(dc, face, view, row, column);
}

void GridPainter::PaintHeaderCell(HDC dc, const GridView& view, LONG column) const
{
    LONG x = 0;
    for (LONG index = 0; index < column; ++index) {
        x += view.cells.Width(index);
        if (x >= view.geometry.width)
            return;
    }
    if (x >= view.geometry.width)
        return;
    SavedDc saved(dc);
    SelectObject(dc, font_);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const LONG rowHeight = view.geometry.rowHeight;
    // Leaves out the edges: a column at x 40 with width 40 gets a face from 41 up to but not
    // including 79, where its dark edge lies.
    const RECT face{x + 1, 1, x + view.cells.Width(column) - 1, rowHeight - 1};
    FillRect(dc, &face, tools_.headerFace);
    DrawCaption(dc, face, view.cells.Header(column));
}

} // namespace rux::simplegrid
