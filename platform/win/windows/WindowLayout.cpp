// Geometry of windows: the frame's inner layout, moving and sizing, and the
// coordinate conversions.

#include "platform/win/windows/WindowFrame.h"
#include "platform/win/windows/WindowInternals.h"

#include <QGuiApplication>
#include <QScreen>

namespace rux::win {

namespace {

// Win32 rectangles exclude their right and bottom edges, while QRect::right() is left + width - 1,
// so the far edges come from the size. A left of 10 and a width of 5 give a right of 15, not 14.
RECT ToRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool IsDesktop(HWND window)
{
    return window && window == GetDesktopWindow();
}

// Adds (direction 1) or takes away (-1) the client area's place on the screen.
BOOL ShiftByClientOrigin(HWND handle, POINT* point, int direction)
{
    auto window = FindWindowObject(handle);
    if (!point || (!window && !IsDesktop(handle)))
        return FALSE;
    // The desktop has a window object too, so it is tested for explicitly and measured by the
    // screen's corner instead of a client widget.
    const QPoint origin = window && !IsDesktop(handle) ? ClientOriginOnScreen(*window) : ScreenRect().topLeft();
    point->x += direction * origin.x();
    point->y += direction * origin.y();
    return TRUE;
}

} // namespace

QRect ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// With a 200 by 100 frame, an edge of 2, both bars and an extent of 16, inner is 196 by 96 at (2,
// 2). The vertical bar starts at x 182 and is 80 high, the horizontal bar starts at y 82 and is
// 180 wide, and the client keeps 180 by 80.
void LayoutFrame(Window& window)
{
    if (!window.frame || !window.client)
        return;
    const int edge = WindowFrame::EdgeWidth(window.style, window.exStyle, !window.IsChild());
    QRect inner = window.frame->rect().adjusted(edge, edge, -edge, -edge);
    const int extent = ScrollBarExtent();
    const bool vertical = window.style & WS_VSCROLL;
    const bool horizontal = window.style & WS_HSCROLL;
    QRect client = inner;
    QRect verticalBar;
    QRect horizontalBar;
    if (vertical) {
        const int height = inner.height() - (horizontal ? extent : 0);
        if (window.exStyle & WS_EX_LEFTSCROLLBAR) {
            verticalBar = QRect(inner.left(), inner.top(), extent, height);
            client.setLeft(inner.left() + extent);
        } else {
            verticalBar = QRect(inner.right() - extent + 1, inner.top(), extent, height);
            client.setRight(inner.right() - extent);
        }
    }
    if (horizontal) {
        // Uses the client's already narrowed width, so the corner between the two bars belongs to
        // neither. The vertical case therefore has to come first.
        horizontalBar = QRect(client.left(), inner.bottom() - extent + 1, client.width(), extent);
        client.setBottom(inner.bottom() - extent);
    }
    // A frame smaller than its borders and bars would give negative sizes, so they are clamped to
    // zero.
    window.client->setGeometry(client.left(), client.top(), std::max(0, client.width()), std::max(0, client.height()));
    UpdateScrollBarWidgets(window);
    if (window.vertical.widget)
        window.vertical.widget->setGeometry(verticalBar);
    if (window.horizontal.widget)
        window.horizontal.widget->setGeometry(horizontalBar);
}

QPoint ClientOriginOnScreen(const Window& window)
{
    return window.client ? window.client->mapToGlobal(QPoint(0, 0)) : QPoint();
}

// Compares the client widget with the size and origin stored last time, so a call without a change
// sends nothing. The origin is relative to the parent's client area for a child and to the screen
// for a top-level window.
void SyncClientGeometry(Window& window, bool sendMessages)
{
    if (!window.client)
        return;
    const QSize size = window.client->size();
    const QPoint origin = window.IsChild() ? window.frame->pos() + window.client->pos() : ClientOriginOnScreen(window);
    const bool resized = size != window.clientSize;
    const bool moved = origin != window.clientOrigin;
    // Stored before any message goes out, so a handler that asks for the client rectangle or
    // causes another sync sees the current values.
    window.clientSize = size;
    window.clientOrigin = origin;
    if (resized)
        InvalidateArea(window, nullptr, true);
    if (!sendMessages)
        return;
    if (moved)
        SendMessageW(window.handle, WM_MOVE, 0, MakePointLParam(origin.x(), origin.y()));
    if (resized) {
        const WPARAM kind = window.frame && window.frame->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageW(window.handle, WM_SIZE, kind, MAKELPARAM(WORD(size.width()), WORD(size.height())));
    }
}

void SetFrameGeometry(Window& window, const QRect& rect, bool repaint)
{
    if (!window.frame)
        return;
    const QRect old = window.frame->geometry();
    window.frame->setGeometry(rect);
    LayoutFrame(window);
    // What the window uncovers in its parent is painted again.
    if (repaint && window.IsChild() && old != rect) {
        if (auto parent = FindWindowObject(window.parent)) {
            // Moving a 50 by 50 child right by 10 uncovers a strip 10 wide and 50 high at its old
            // left edge.
            const QRect uncovered = (QRegion(old) - QRegion(rect)).boundingRect();
            if (!uncovered.isEmpty())
                InvalidateArea(*parent, &uncovered, true);
        }
    }
    // A top-level frame's resize or move event may have reported the change already; the
    // comparison with the stored values then keeps it from being sent twice.
    SyncClientGeometry(window, true);
}

} // namespace rux::win

using namespace rux::win;

BOOL GetClientRect(HWND handle, RECT* rect)
{
    if (!rect)
        return FALSE;
    if (IsDesktop(handle)) {
        *rect = ToRect(QRect(QPoint(0, 0), ScreenRect().size()));
        return TRUE;
    }
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    *rect = RECT{0, 0, window->clientSize.width(), window->clientSize.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    if (!rect)
        return FALSE;
    if (IsDesktop(handle)) {
        *rect = ToRect(ScreenRect());
        return TRUE;
    }
    auto window = FindWindowObject(handle);
    if (!window || !window->frame)
        return FALSE;
    *rect = ToRect(QRect(window->frame->mapToGlobal(QPoint(0, 0)), window->frame->size()));
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return FALSE;
    SetFrameGeometry(*window, QRect(x, y, std::max(0, width), std::max(0, height)), repaint);
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    return ShiftByClientOrigin(handle, point, 1);
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    return ShiftByClientOrigin(handle, point, -1);
}

// Shifts each point by the difference between the two client origins: from (100, 50) to (30, 20)
// adds (70, 30). A handle without a window object counts as origin (0, 0).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    auto originOf = [](HWND handle) {
        auto window = FindWindowObject(handle);
        return window ? ClientOriginOnScreen(*window) : QPoint(0, 0);
    };
    const QPoint offset = originOf(from) - originOf(to);
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x();
        points[i].y += offset.y();
    }
    // The horizontal shift goes into the low word and the vertical one into the high word. The
    // WORD casts keep the sign bits of a negative shift out of the other half.
    return int(DWORD(WORD(SHORT(offset.x()))) | (DWORD(WORD(SHORT(offset.y()))) << 16));
}
