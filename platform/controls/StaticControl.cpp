// The static control: an owner-drawn one has its parent draw it through
// WM_DRAWITEM; the others show their text on the button face.

#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/Window.h"

#include <QPainter>

namespace rux::win {

namespace {

// Paints the static control and keeps its font and text current. StaticProcedure sends WM_PAINT to
// Paint, which asks the parent to draw an owner-drawn control and otherwise calls DrawText. Font
// and text changes are stored first and then invalidate the window, so the next paint picks them
// up from the Window object.
void DrawText(const Window& window, HDC dc)
{
    QPainter* painter = gdi::DeviceContextPainter(dc);
    if (!painter)
        return;
    const QRect client(QPoint(0, 0), window.clientSize);
    painter->fillRect(client, gdi::ToQColor(GetSysColor(COLOR_BTNFACE)));
    // A font handle that finds no object leaves the painter's own font in place.
    if (auto font = FindHandle<gdi::GdiFont>(window.font))
        painter->setFont(font->ToQFont());
    painter->setPen(gdi::ToQColor(GetSysColor(COLOR_BTNTEXT)));
    const DWORD kind = window.style & SS_TYPEMASK;
    // The type is a number under SS_TYPEMASK, not a set of bits, so it is compared whole; types
    // other than centre and right are drawn left-aligned.
    const Qt::Alignment alignment = kind == SS_CENTER  ? Qt::AlignHCenter
                                    : kind == SS_RIGHT ? Qt::AlignRight
                                                       : Qt::AlignLeft;
    painter->drawText(client, int(alignment | Qt::AlignTop | Qt::TextWordWrap), QString::fromStdWString(window.text));
}

void Paint(HWND handle)
{
    // The window may be gone, so both branches test it; BeginPaint and EndPaint still run as a
    // pair.
    auto window = FindWindowObject(handle);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle, &paint);
    if (window && (window->style & SS_TYPEMASK) == SS_OWNERDRAW) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_STATIC;
        item.CtlID = UINT(window->id);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = handle;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, window->clientSize.width(), window->clientSize.height()};
        SendMessageW(GetParent(handle), WM_DRAWITEM, WPARAM(window->id), reinterpret_cast<LPARAM>(&item));
    } else if (window) {
        DrawText(*window, dc);
    }
    EndPaint(handle, &paint);
}

} // namespace

LRESULT StaticProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(handle); return 0;
    case WM_SETFONT:
        if (auto window = FindWindowObject(handle)) {
            window->font = HandleFromNumber<HFONT>(std::uint32_t(wParam));
            // The low word of lParam is the redraw flag: with 0 the new font waits for the next
            // paint.
            if (LOWORD(std::uintptr_t(lParam)))
                InvalidateRect(handle, nullptr, TRUE);
        }
        return 0;
    case WM_SETTEXT: {
        // The default handling goes first, so that the repaint comes after the text change.
        const LRESULT result = DefWindowProcW(handle, message, wParam, lParam);
        InvalidateRect(handle, nullptr, TRUE);
        return result;
    }
    default: return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace rux::win
