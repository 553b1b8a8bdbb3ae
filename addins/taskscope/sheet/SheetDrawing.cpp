/*
 * Paints one owner-drawn cell: DrawSheetItem sends the ink column to DrawInkName, which copies an
 * already rendered picture, and passes a tree column's text to DrawTreeGlyph. A cell with nothing
 * to draw answers S_OK, and failing to reach or read the glyph's cell is an error.
 */
#include "addins/taskscope/sheet/SheetDrawing.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/tree/TreeGlyphs.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskscope {

namespace {

HRESULT DrawInkName(SheetContext& context, LONG row, HDC dc, LONG left, LONG top)
{
    if (row < 1 || row > context.rows.Count())
        return S_OK;
    const InkPicture* picture = context.inkNames.Find(context.rows.TaskAt(row));
    if (picture == nullptr)
        return S_OK;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Twips become pixels by whole twips per pixel: at 96 dpi that is 15, so a left of 300 gives
    // 20, and the inset makes x 35.
    const int x = left / (1440 / (dpiX > 0 ? dpiX : 96)) + 15;
    const int y = top / (1440 / (dpiY > 0 ? dpiY : 96));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture->bitmap);
    BitBlt(dc, x, y, picture->width, picture->height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return S_OK;
}

} // namespace

HRESULT DrawSheetItem(SheetContext& context, LONG col, LONG row, HDC dc, LONG left, LONG top, LONG right, LONG bottom)
{
    if (!context.sheet)
        return S_OK;
    if (col == ColumnOf(context.sheet, L"Task Name"))
        return DrawInkName(context, row, dc, left, top);
    LONG headerCols = 1;
    context.sheet->get_RowHeaderCols(&headerCols);
    // Tree columns count up from -999: with 3 header columns, -999 and -998 pass, while -1000 and
    // -997 do not.
    if (headerCols <= 1 || col < -999 || col >= headerCols - 1000)
        return S_OK;
    CComBSTR glyph;
    {
        // The text is read at the sheet's operation cell, which has to move there first.
        CellPositionScope keep(context.sheet);
        HRESULT hr = context.sheet->put_Col(col);
        if (SUCCEEDED(hr))
            hr = context.sheet->put_Row(row);
        if (SUCCEEDED(hr))
            hr = context.sheet->get_Text(&glyph);
        if (FAILED(hr))
            return hr;
    }
    DrawTreeGlyph(dc, glyph.m_str == nullptr ? std::wstring() : std::wstring(glyph.m_str), left, top, right, bottom);
    return S_OK;
}

} // namespace rux::taskscope
