/*
 * Turns a cell given in twips into device pixels and draws one glyph around the cell's centre or
 * along its edges. The glyph text picks the strokes, which go through Line and Box so that both
 * end points get painted. A one-pixel black pen serves the whole call and is released at its end.
 */
#include "addins/taskscope/tree/TreeGlyphs.h"

#include "platform/gdi/objects/Gdi.h"

namespace rux::taskscope {

namespace {

// A line through both end points, as the glyphs are specified: horizontal or vertical only.
void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out its end point, so the end moves one pixel on: from cx - 5 to cx + 5 it
    // paints 11 pixels.
    LineTo(dc, x2 + (x2 > x1 ? 1 : 0), y2 + (y2 > y1 ? 1 : 0));
}

void Box(HDC dc, int cx, int cy)
{
    Line(dc, cx - 5, cy - 5, cx + 5, cy - 5);
    Line(dc, cx + 5, cy - 5, cx + 5, cy + 5);
    Line(dc, cx - 5, cy + 5, cx + 5, cy + 5);
    Line(dc, cx - 5, cy - 5, cx - 5, cy + 5);
    Line(dc, cx - 3, cy, cx + 3, cy);
}

} // namespace

void DrawTreeGlyph(HDC dc, const std::wstring& glyph, LONG left, LONG top, LONG right, LONG bottom)
{
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // A twip is 1/1440 inch: at 96 dpi, 300 twips give 20 pixels.
    const int xL = dpiX * left / 1440;
    const int xR = dpiX * right / 1440;
    const int yT = dpiY * top / 1440;
    const int yB = dpiY * bottom / 1440;
    const int cx = (xL + xR) / 2;
    const int cy = (yT + yB) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (glyph == L"plus") {
        Box(dc, cx, cy);
        Line(dc, cx, cy - 3, cx, cy + 3);
    } else if (glyph == L"minus") {
        Box(dc, cx, cy);
        Line(dc, cx, cy + 5, cx, yB);
    } else if (glyph == L"across_line") {
        Line(dc, cx, yT, cx, yB);
    } else if (glyph == L"end_line") {
        Line(dc, cx, yT, cx, yB - 2);
        Line(dc, cx, yB - 2, xR - 2, yB - 2);
    } else if (glyph == L"dot") {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Ellipse(dc, cx - 2, cy - 2, cx + 2, cy + 2);
        SelectObject(dc, oldBrush);
    }
    // The pen must leave the device context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace rux::taskscope
