/*
 * Shows print pages of the preview's sheet in a child window, on a grey ground. A paint takes its
 * scale from the zoom mode and the client size, places each page in a grid slot and has the sheet
 * printer draw it there. The window handle is null until the window is shown and again once it is
 * destroyed, and the other methods rely on that.
 */
#include "platform/spread/view/PreviewWindow.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/OwnerDrawEvent.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SheetPrinter.h"
#include "platform/spread/view/SpreadPreview.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/win/windows/PaintApi.h"

#include <QPainter>

#include <algorithm>

namespace rux::spread {

namespace {

constexpr double kGap = 10.0;
const QColor kGround(128, 128, 128);

} // namespace

PreviewWindow::PreviewWindow(SpreadPreview& preview) : preview_(preview) {}

// If the parent has already destroyed the window, WM_DESTROY has set the handle to null and
// nothing is left to do here.
PreviewWindow::~PreviewWindow()
{
    DestroyHandlerWindow(window_);
}

HWND PreviewWindow::ShowIn(HWND parent, const RECT& rect)
{
    // A window that still exists is moved to the new parent and place instead of making a second
    // one.
    if (window_ != nullptr) {
        SetParent(window_, parent);
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        return window_;
    }
    window_ = CreateHandlerWindow(kPreviewWindowClass, WS_CHILD | WS_VISIBLE, parent, rect, this);
    return window_;
}

void PreviewWindow::Repaint()
{
    // No background erase is asked for, since Paint fills the whole client area itself.
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

LRESULT PreviewWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // The fitted scales depend on the client size, so a new size needs the whole view drawn again.
    case WM_SIZE: Repaint(); return 0;
    case WM_DESTROY: window_ = nullptr; return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

QSizeF PreviewWindow::PageSize() const
{
    SpreadControl* control = preview_.Sheet();
    // Without a sheet the page is 8.5 by 11 inches at 96 pixels per inch, 816 by 1056.
    if (control == nullptr)
        return QSizeF(8.5 * 96, 11 * 96);
    PrintLayout layout(control->WorkingSheet());
    return QSizeF(layout.PageWidth(), layout.PageHeight());
}

QSizeF PreviewWindow::ClientSize() const
{
    RECT client;
    GetClientRect(window_, &client);
    return QSizeF(client.right, client.bottom);
}

// Finds the factor from page pixels to window pixels. The outer gaps come off the client size
// first, then the gaps between pages. With a 1000 by 800 client and two 816 by 1056 pages side by
// side, the width gives (980 - 10) / 1632, about 0.59, and the height 780 / 1056, about 0.74; the
// smaller is used so that both fit.
double PreviewWindow::Scale() const
{
    const PreviewSettings& settings = preview_.Settings();
    QSizeF page = PageSize();
    QSizeF room = ClientSize() - QSizeF(2 * kGap, 2 * kGap);
    double across = settings.zoomMode == PreviewZoom::MultiplePages ? settings.pagesAcross : 1;
    double down = settings.zoomMode == PreviewZoom::MultiplePages ? settings.pagesDown : 1;
    double byWidth = (room.width() - (across - 1) * kGap) / (across * page.width());
    double byHeight = (room.height() - (down - 1) * kGap) / (down * page.height());
    switch (settings.zoomMode) {
    case PreviewZoom::Percent: return settings.percent / 100.0;
    // A window narrower than its two gaps would give a negative scale, so the fitted modes stop at
    // 0.01.
    case PreviewZoom::PageWidth: return std::max(byWidth, 0.01);
    case PreviewZoom::PageHeight: return std::max(byHeight, 0.01);
    default: return std::max(std::min(byWidth, byHeight), 0.01);
    }
}

// Slots fill a row from left to right, then the next row. With two pages across, slot 3 is the
// second page of the second row; for scaled pages of 400 by 500 it starts at (420, 520).
QPointF PreviewWindow::PageOrigin(int slot) const
{
    const PreviewSettings& settings = preview_.Settings();
    int across = settings.zoomMode == PreviewZoom::MultiplePages ? settings.pagesAcross : 1;
    QSizeF page = PageSize() * Scale();
    return QPointF(kGap + (slot % across) * (page.width() + kGap), kGap + (slot / across) * (page.height() + kGap));
}

void PreviewWindow::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    QPainter* painter = gdi::DeviceContextPainter(dc);
    SpreadControl* control = preview_.Sheet();
    if (painter != nullptr) {
        painter->fillRect(QRectF(QPointF(0, 0), ClientSize()), kGround);
        if (control != nullptr) {
            PrintLayout layout(control->WorkingSheet());
            SheetPrinter printer(control->Book(), control->State().workingSheet);
            // Owner-drawn cells are passed on to the control's sinks, with the same sheet index
            // the printer was given.
            printer.SetOwnerDraw([control, sheet = control->State().workingSheet](
                                     HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect) {
                FireDrawItem(*control, sheet, dc, col, row, rect);
            });
            double scale = Scale();
            for (int slot = 0; slot < preview_.PagesInView(); ++slot) {
                // The current page counts from 1 and the layout's pages from 0: current page 3
                // puts page index 2 in slot 0.
                int page = preview_.Settings().currentPage - 1 + slot;
                if (page >= layout.PageCount())
                    break;
                QPointF origin = PageOrigin(slot);
                painter->fillRect(QRectF(origin, QSizeF(layout.PageWidth(), layout.PageHeight()) * scale), Qt::white);
                // Saving and restoring keeps one page's shift and scale from adding to the next
                // one's. The shift comes before the scale because the origin is already in window
                // pixels.
                painter->save();
                painter->translate(origin);
                painter->scale(scale, scale);
                printer.PaintPage(*painter, layout, page);
                painter->restore();
            }
        }
    }
    // Reached with or without a painter or a sheet, so BeginPaint is always matched.
    EndPaint(window_, &paint);
}

} // namespace rux::spread
