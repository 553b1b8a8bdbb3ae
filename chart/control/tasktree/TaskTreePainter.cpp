/*
 * Draws the tree back to front, so that each layer may cover the one before: column fills,
 * selection bars, column frames, rows, then the header. Rows keep their places in content
 * coordinates, and the drawing code subtracts the model's scroll offsets to get client points. The
 * brushes and pens with fixed colours live as long as the painter, while fonts and glyph pictures
 * are borrowed from the look passed to Paint. Painting also writes back to the model's items: it
 * stores the rectangle of each glyph it draws.
 */
#include "chart/control/tasktree/TaskTreePainter.h"

#include <algorithm>

namespace rux::control {

namespace {

void SetClip(HDC dc, int left, int top, int right, int bottom)
{
    // IntersectClipRect can only shrink the region, so the old clip is dropped first; otherwise
    // each cell would be cut down to its overlap with the previous one.
    SelectClipRgn(dc, nullptr);
    IntersectClipRect(dc, left, top, right, bottom);
}

} // namespace

TaskTreePainter::TaskTreePainter()
    : selectionBrush_(CreateSolidBrush(RGB(0x64, 0x64, 0xFF))), focusBrush_(CreateSolidBrush(RGB(0x8C, 0x8C, 0xFF))),
      whiteBrush_(CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF))), frameBrush_(CreateSolidBrush(RGB(0xAA, 0xAA, 0xAA))),
      gridPen_(CreatePen(PS_SOLID, 1, RGB(0xAC, 0xA8, 0x99))), blackPen_(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))),
      treeLinePen_(CreatePen(PS_SOLID, 1, RGB(0xC8, 0xC8, 0xC8)))
{
}

TaskTreePainter::~TaskTreePainter()
{
    // GDI objects must not be deleted while selected into a device context, which is why the paint
    // methods put the old pen or brush back.
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(selectionBrush_), static_cast<HGDIOBJ>(focusBrush_), static_cast<HGDIOBJ>(whiteBrush_),
          static_cast<HGDIOBJ>(frameBrush_), static_cast<HGDIOBJ>(gridPen_), static_cast<HGDIOBJ>(blackPen_),
          static_cast<HGDIOBJ>(treeLinePen_)})
        DeleteObject(object);
}

void TaskTreePainter::Paint(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look, int width, int height)
{
    const RECT client{0, 0, width, height};
    FillRect(dc, &client, whiteBrush_);
    PaintColumns(dc, tree, width, height, false);
    PaintSelection(dc, tree, look);
    // The second pass draws only frames, because the selection bars have just covered the column
    // borders.
    PaintColumns(dc, tree, width, height, true);
    PaintRows(dc, tree, look, height);
    // Comes last because rows are clipped at client y 0, not at the header's lower edge, and a
    // partly scrolled row would show through.
    PaintHeader(dc, tree, look, width);
}

void TaskTreePainter::PaintColumns(HDC dc, const TaskTreeModel& tree, int width, int height, bool frames)
{
    const TaskTreeColumns& columns = tree.Columns();
    const int offset = tree.HorizontalOffset();
    HGDIOBJ oldPen = SelectObject(dc, gridPen_);
    for (int index = 0; index < columns.Count(); ++index) {
        const bool last = index + 1 == columns.Count();
        // Starts one pixel inside the previous column so that neighbours share a border: if that
        // column's right is 100, it draws its last line at x 99, and this one begins there.
        const int left = (index == 0 ? 0 : columns.At(index - 1).right - 1) - offset;
        // The last column runs one pixel past the client area, which keeps its right border out of
        // sight.
        const RECT cell{left, 0, last ? width + 1 : columns.At(index).right - offset, height};
        if (frames) {
            FrameRect(dc, &cell, frameBrush_);
            continue;
        }
        // The last column borrows the shared white brush, so only the brushes created here are
        // deleted below, after being deselected.
        HBRUSH fill = last ? whiteBrush_ : CreateSolidBrush(columns.At(index).background);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
        SelectObject(dc, oldBrush);
        if (!last)
            DeleteObject(fill);
    }
    SelectObject(dc, oldPen);
}

void TaskTreePainter::PaintSelection(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look)
{
    const int offset = tree.VerticalOffset();
    for (int entry = 0; entry < tree.SelectionCount(); ++entry) {
        const TaskTreeItem& row = tree.SelectedRow(entry);
        const RECT bar{0, row.Top() - offset, look.selectionWidth, row.Bottom() - offset};
        FillRect(dc, &bar, selectionBrush_);
    }
    TaskTreeItem* focus = tree.CurrentFocus();
    // The focus may have no shown row, and then its coordinates must not be used.
    if (focus == nullptr || tree.RowOf(*focus) < 0)
        return;
    const RECT bar{0, focus->Top() - offset, look.selectionWidth, focus->Bottom() - offset};
    FrameRect(dc, &bar, focusBrush_);
    // Inset only at the top and bottom, so the fill leaves two lines of the focus colour. A bar
    // from 36 to 54 is filled from 37 to 53 and keeps the lines at 36 and 53. The focus gets this
    // bar even when it is not selected.
    const RECT inner{bar.left, bar.top + 1, bar.right, bar.bottom - 1};
    FillRect(dc, &inner, selectionBrush_);
}

void TaskTreePainter::PaintRows(HDC dc, TaskTreeModel& tree, const TaskTreeLook& look, int height)
{
    HGDIOBJ oldPen = SelectObject(dc, blackPen_);
    SetBkMode(dc, TRANSPARENT);
    // Rows are in content order: start at the first one that reaches the client area.
    for (int index = tree.FirstRowReaching(0); index < tree.RowCount(); ++index) {
        TaskTreeItem& item = tree.Row(index);
        // All later rows lie lower still, so the loop can end here.
        if (item.Top() - tree.VerticalOffset() >= height)
            break;
        if (item.Bottom() - tree.VerticalOffset() > 0)
            PaintRow(dc, tree, item, look, height);
    }
    SelectObject(dc, oldPen);
}

void TaskTreePainter::PaintRow(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int height)
{
    const TaskTreeColumns& columns = tree.Columns();
    const int hOffset = tree.HorizontalOffset();
    const int top = item.Top() - tree.VerticalOffset();
    const int bottom = item.Bottom() - tree.VerticalOffset();
    for (int index = 0; index < columns.Count(); ++index) {
        const TaskTreeColumn& column = columns.At(index);
        if (!column.visible || column.drawer == nullptr)
            continue;
        // Stops one pixel short of the column's right edge to spare the grid line.
        const RECT cell{column.left - hOffset, top, column.right - hOffset - 1, bottom};
        SetClip(dc, cell.left, cell.top, cell.right, cell.bottom);
        column.drawer->DrawCell(item, index, cell, dc);
    }
    const TaskTreeColumn& treeColumn = columns.At(columns.TreeColumn());
    const int x0 = treeColumn.left - hOffset;
    const int right = treeColumn.right - hOffset - 1;
    // Open over the full client height, since an expanded item's tree line runs below its own row.
    SetClip(dc, x0, 0, right, height);
    // A selected or focused row gets no background of its own, which would hide the bar already
    // painted beneath it.
    if (!item.IsSelected() && &item != tree.CurrentFocus()) {
        HBRUSH background = CreateSolidBrush(item.BackgroundColor());
        const RECT fill{x0 + item.X() + 1, top, right, bottom};
        FillRect(dc, &fill, background);
        DeleteObject(background);
    }
    if (item.Level() > 0) {
        HGDIOBJ old = SelectObject(dc, treeLinePen_);
        const int middle = (top + bottom) / 2;
        // The branch runs left from the glyph area towards the parent's line: with X at 40, from
        // 50 to 33 within the column.
        MoveToEx(dc, x0 + item.X() + 10, middle, nullptr);
        LineTo(dc, x0 + item.X() - 7, middle);
        SelectObject(dc, old);
    }
    PaintName(dc, tree, item, look, x0, top);
    // PaintName narrowed the clip to this one row; without a reset the line down to the last child
    // would be cut off.
    SetClip(dc, x0, 0, right, height);
    PaintGlyph(dc, tree, item, look, x0);
    SetTextColor(dc, RGB(0, 0, 0));
    SelectClipRgn(dc, nullptr);
}

void TaskTreePainter::PaintName(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int x0,
                                int top)
{
    const TaskTreeColumn& treeColumn = tree.Columns().At(tree.Columns().TreeColumn());
    // Keeps long names and tall pictures inside the row and the tree column.
    IntersectClipRect(dc, x0 + item.X(), top, treeColumn.right - tree.HorizontalOffset() - 1, top + item.Height());
    const bool highlighted = item.IsSelected() || &item == tree.CurrentFocus();
    SelectObject(dc, item.HasShownChild() ? look.boldFont : look.normalFont);
    // The XOR inverts the colour for contrast with the bar: black 0x000000 becomes white 0xFFFFFF.
    SetTextColor(dc, highlighted ? item.TextColor() ^ 0xFFFFFF : item.TextColor());
    if (item.IsInkRow()) {
        HDC picture = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(picture, item.Bitmap());
        // On a bar, SRCAND lets the bar show through the picture's white pixels while black ink
        // stays black. The 18 pixels on the left leave room for the glyph.
        BitBlt(dc, x0 + item.X() + 18, top, item.BitmapWidth(), item.Height(), picture, 0, 0,
               highlighted ? SRCAND : SRCCOPY);
        // The bitmap belongs to the item, so it is released from the temporary context before that
        // is deleted.
        SelectObject(picture, old);
        DeleteDC(picture);
        return;
    }
    const std::wstring_view name = item.Name();
    TextOutW(dc, x0 + item.X() + 18, top + 2, name.data(), static_cast<int>(name.size()));
}

void TaskTreePainter::PaintGlyph(HDC dc, TaskTreeModel& tree, TaskTreeItem& item, const TaskTreeLook& look, int x0)
{
    if (!item.HasShownChild())
        return;
    const int middle = item.Middle();
    // Stored without the scroll offsets, x counted from the tree column's left edge and y in
    // content coordinates, so it stays valid while scrolling. A client point must be converted
    // before it is compared with it.
    item.SetGlyphRect(RECT{item.X() + 4, middle - 5, item.X() + 13, middle + 4});
    const int y = middle - tree.VerticalOffset() - 5;
    if (item.IsCollapsed()) {
        BitBlt(dc, x0 + item.X() + 4, y, 11, 11, look.collapsedGlyph, 0, 0, SRCCOPY);
        return;
    }
    // The line starts at the glyph's middle and is drawn first, so the glyph covers its upper end.
    HGDIOBJ old = SelectObject(dc, treeLinePen_);
    MoveToEx(dc, x0 + item.X() + 9, middle - tree.VerticalOffset(), nullptr);
    LineTo(dc, x0 + item.X() + 9, item.LastChildMiddle() - tree.VerticalOffset());
    SelectObject(dc, old);
    BitBlt(dc, x0 + item.X() + 4, y, 11, 11, look.expandedGlyph, 0, 0, SRCCOPY);
}

void TaskTreePainter::PaintHeader(HDC dc, const TaskTreeModel& tree, const TaskTreeLook& look, int width)
{
    const TaskTreeColumns& columns = tree.Columns();
    SelectObject(dc, look.normalFont);
    SetBkMode(dc, TRANSPARENT);
    // System colours are read on each paint, so a change of scheme shows at the next one.
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    for (int index = 0; index < columns.Count(); ++index) {
        const TaskTreeColumn& column = columns.At(index);
        const bool last = index + 1 == columns.Count();
        // Starting at -1 puts the top border outside the client area, and the extra pixel on the
        // left makes neighbouring cells share a border.
        const RECT cell{column.left - tree.HorizontalOffset() - 1, -1,
                        last ? width : column.right - tree.HorizontalOffset(), TaskTreeModel::HeaderHeight};
        FillRect(dc, &cell, face);
        FrameRect(dc, &cell, shadow);
        TextOutW(dc, cell.left + 5, 1, column.caption.c_str(), static_cast<int>(column.caption.size()));
    }
    DeleteObject(face);
    DeleteObject(shadow);
}

} // namespace rux::control
