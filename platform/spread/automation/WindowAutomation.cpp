// Dispatch members of the sheet window: making it inside a host's window and
// finding its handle, and its screen geometry (the cell under a point, a
// cell's rectangle, the client area and sizes from twips).

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/view/SheetGeometry.h"
#include "platform/spread/view/SpreadView.h"

#include <cmath>

namespace rux::spread::members {

// hWnd -515: the sheet window, 0 while the control has none.
HRESULT WindowHandle(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnLong(control.View() != nullptr ? HandleToLong(control.View()->Handle()) : 0);
    return hr;
}

// Our number 601 (parent window, left, top, width, height): makes the sheet
// window as a child of the parent, or moves it there when it exists; answers its handle.
HRESULT CreateSheetWindow(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[5] = {};
    HRESULT hr = ReadLongs(call, 5, values);
    if (FAILED(hr))
        return hr;
    HWND parent = HandleFromLong<HWND>(values[0]);
    if (!IsWindow(parent))
        return SpreadError(E_INVALIDARG, L"The parent window does not exist");
    HWND window = control.ShowIn(parent, RECT{values[1], values[2], values[1] + values[3], values[2] + values[4]});
    if (window == nullptr)
        return SpreadError(E_FAIL, L"The sheet window cannot be made");
    call.ReturnLong(HandleToLong(window));
    return S_OK;
}

HRESULT Refresh(SpreadControl&, SpreadCall& call, const SpreadMember&)
{
    return NoArguments(call);
}

// GetCellFromScreenCoord 238 (out col, out row, x, y) in twips from the sheet window's top left.
HRESULT CellFromPoint(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG x = 0;
    LONG y = 0;
    HRESULT hr = call.Check(4, 4);
    if (SUCCEEDED(hr))
        hr = call.Long(2, &x);
    if (SUCCEEDED(hr))
        hr = call.Long(3, &y);
    if (FAILED(hr))
        return hr;
    x = static_cast<LONG>(std::floor(x / kTwipsPerPixel));
    y = static_cast<LONG>(std::floor(y / kTwipsPerPixel));
    const Sheet& sheet = control.WorkingSheet();
    auto find = [](LONG position, std::int32_t first, std::int32_t last, int header, auto size) -> LONG {
        if (position < 0)
            return -1;
        if (position < header)
            return 0;
        LONG edge = header;
        for (std::int32_t line = first; line <= last; ++line) {
            edge += size(line);
            if (position < edge)
                return line;
        }
        return -1;
    };
    const SheetView& view = sheet.View();
    LONG col = find(x, view.leftCol, sheet.MaxCols(), RowHeadingsPixels(sheet),
                    [&](std::int32_t c) { return PixelsOfColumn(sheet, c); });
    if (col == 0 && x >= 0)
        col = RowHeaderColumnAt(sheet, static_cast<int>(x));
    call.SetByRef(0, CComVariant(static_cast<int>(col)));
    call.SetByRef(1, CComVariant(static_cast<int>(find(y, view.topRow, sheet.MaxRows(), PixelsOfRow(sheet, 0),
                                                       [&](std::int32_t r) { return PixelsOfRow(sheet, r); }))));
    return S_OK;
}

// GetCellPos 239 (col, row, out x, out y, out width, out height) in twips: FALSE when the cell is scrolled out of view.
HRESULT CellPosition(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG col = 0;
    LONG row = 0;
    HRESULT hr = call.Check(6, 6);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &col);
    if (SUCCEEDED(hr))
        hr = call.Long(1, &row);
    if (FAILED(hr))
        return hr;
    const Sheet& sheet = control.WorkingSheet();
    const SheetView& view = sheet.View();
    if (!sheet.Contains(col, row) || (col > 0 && col < view.leftCol) || (row > 0 && row < view.topRow)) {
        call.ReturnBool(false);
        return S_OK;
    }
    LONG x = col <= 0 ? RowHeaderColumnLeft(sheet, col) : RowHeadingsPixels(sheet);
    for (std::int32_t c = view.leftCol; c < col; ++c)
        x += PixelsOfColumn(sheet, c);
    LONG y = 0;
    for (std::int32_t r = 0; r < row; r = r == 0 ? view.topRow : r + 1)
        y += PixelsOfRow(sheet, r);
    LONG values[4] = {x, y, PixelsOfColumn(sheet, col), PixelsOfRow(sheet, row)};
    for (UINT i = 0; i < 4; ++i)
        call.SetByRef(i + 2, CComVariant(static_cast<int>(values[i] * kTwipsPerPixel)));
    call.ReturnBool(true);
    return S_OK;
}

// GetClientArea 240 (out width, out height) in twips.
HRESULT ClientArea(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(2, 2);
    if (SUCCEEDED(hr)) {
        call.SetByRef(0, CComVariant(static_cast<int>(control.State().clientWidth * kTwipsPerPixel)));
        call.SetByRef(1, CComVariant(static_cast<int>(control.State().clientHeight * kTwipsPerPixel)));
    }
    return hr;
}

// TwipsToColWidth 270 (twips, out width) and TwipsToRowHeight 271 (row, twips, out height).
HRESULT TwipsToSize(SpreadControl&, SpreadCall& call, const SpreadMember& member)
{
    bool columns = member.id == 270;
    UINT first = columns ? 0 : 1;
    LONG twips = 0;
    HRESULT hr = call.Check(first + 2, first + 2);
    if (SUCCEEDED(hr))
        hr = call.Long(first, &twips);
    if (FAILED(hr))
        return hr;
    double pixels = twips / kTwipsPerPixel;
    float size =
        static_cast<float>(columns ? std::max(0.0, (pixels - 5) / kPixelsPerCharacter) : pixels / kPixelsPerPoint);
    return call.SetByRef(first + 1, CComVariant(size));
}

} // namespace rux::spread::members
