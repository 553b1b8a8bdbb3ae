/*
 * Draws a small picture of the pages a chart is printed on, in a window embedded in a Qt widget.
 * Create registers the window class, makes the window and embeds it. The setters store a value and
 * invalidate the window, and the WM_PAINT that follows reaches Paint through HandleMessage. Paint
 * works from the stored values and the size it is given, so it can also draw into a device context
 * without any window.
 */
#include "app/options/printsetup/RuxPrintPreviewControl.h"

#include "app/options/printsetup/EmbeddedWindow.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/windows/PaintApi.h"

#include <QRect>

#include <algorithm>

namespace rux::options {

namespace {

constexpr COLORREF kGround = RGB(200, 200, 200);
constexpr int kGap = 5;    // between pages, and around the grid
constexpr int kShadow = 2; // the shadow's offset right and down

void RegisterSketchClass()
{
    // The initialiser of a local static runs once, so further sketches do not register the class
    // again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ObjectWindowProcedure<RuxPrintPreviewControl>;
        windowClass.lpszClassName = RuxPrintPreviewControl::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

// The casts cut towards zero: 10.5 becomes 10.
RECT Truncated(double left, double top, double right, double bottom)
{
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

} // namespace

RuxPrintPreviewControl::~RuxPrintPreviewControl()
{
    // The user data is cleared first because DestroyWindow still sends messages to the window
    // procedure while this object is going away.
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool RuxPrintPreviewControl::Create(QWidget* parent, const QRect& rect, int id)
{
    RegisterSketchClass();
    CreateWindowExW(0, WindowClassName, L"Preview", WS_POPUP | WS_BORDER, rect.x(), rect.y(), rect.width(),
                    rect.height(), nullptr, nullptr, nullptr, this);
    // The window procedure gets this object as the creation parameter, and window_ rather than the
    // call's result tells whether the window exists.
    if (!window_)
        return false;
    // For a popup the menu argument of CreateWindowExW means a menu, not an id, so the id is set
    // afterwards.
    SetWindowLongPtrW(window_, GWLP_ID, id);
    return EmbedWindow(window_, parent, rect);
}

void RuxPrintPreviewControl::SetPages(int across, int down)
{
    across_ = across;
    down_ = down;
    Invalidate();
}

void RuxPrintPreviewControl::SetShowMargins(bool show)
{
    showMargins_ = show;
    Invalidate();
}

void RuxPrintPreviewControl::SetLandscape(bool landscape)
{
    landscape_ = landscape;
    Invalidate();
}

void RuxPrintPreviewControl::Invalidate()
{
    if (window_)
        InvalidateRect(window_, nullptr, TRUE);
}

void RuxPrintPreviewControl::Paint(HDC dc, int width, int height) const
{
    HBRUSH grey = CreateSolidBrush(kGround);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const RECT client{0, 0, width, height};
    FillRect(dc, &client, grey);
    // A count of 0 leaves the bare ground and keeps the divisions below from dividing by zero.
    if (across_ > 0 && down_ > 0) {
        // The pitch of a page, gap included. For 1 x 1 in a width of 210, d is 200 and e is 200 *
        // 27 / 21 = 257, or 155 in landscape.
        const int d = (width - 2 * kGap) / std::max(across_, down_);
        const int e = landscape_ ? d * 21 / 27 : d * 27 / 21;
        const int cx = width / 2;
        const int cy = height / 2;
        // Halves are kept as doubles so that odd counts centre. Three across in 210 give d = 66
        // and cx = 105: column 0 starts at 105 + 33 = 138, column 2 at 105 - 99 = 6.
        const double halfAcross = across_ / 2.0;
        const double halfDown = down_ / 2.0;
        // The margin shrinks with the count: four across at a pitch of 320 give 320 / 32 = 10.
        const double kx = double(d) / (8.0 * across_);
        const double ky = double(e) / (8.0 * down_);
        for (int i = 0; i < across_; ++i) {
            for (int j = 0; j < down_; ++j) {
                const double left = cx - (i + 1 - halfAcross) * d;
                const double right = cx - (i - halfAcross) * d - kGap;
                const double top = cy - (j + 1 - halfDown) * e;
                const double bottom = cy - (j - halfDown) * e - kGap;
                RECT page = Truncated(left, top, right, bottom);
                RECT shadow = page;
                // The shadow is filled before the page, which then covers all but a strip at the
                // right and the bottom.
                OffsetRect(&shadow, kShadow, kShadow);
                FillRect(dc, &shadow, black);
                FillRect(dc, &page, white);
                FrameRect(dc, &page, black);
                if (showMargins_) {
                    RECT margin = Truncated(left + kx, top + ky, right - kx, bottom - ky);
                    FrameRect(dc, &margin, black);
                }
            }
        }
    }
    DeleteObject(grey);
    DeleteObject(white);
    DeleteObject(black);
}

LRESULT RuxPrintPreviewControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCDESTROY clears window_, yet DefWindowProcW below still needs the handle.
    const HWND window = window_;
    switch (message) {
    // Paint fills the whole client area, so no separate erasing is needed.
    case WM_ERASEBKGND: return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window_, &paint);
        RECT client{};
        GetClientRect(window_, &client);
        Paint(dc, client.right, client.bottom);
        EndPaint(window_, &paint);
        return 0;
    }
    // From here on the destructor and Invalidate find no window and leave it alone.
    case WM_NCDESTROY: window_ = nullptr; break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace rux::options
