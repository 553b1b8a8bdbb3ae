/*
 * Paints the border around a window and turns Qt's resize, move and close events into work on the
 * window object, which is looked up from the stored handle at each event. A resize lays out the
 * inside first and then reports the new client geometry, while a move only reports. Child frames
 * skip both steps. Closing sends WM_CLOSE and accepts the event only if the window is gone
 * afterwards.
 */
#include "platform/win/windows/WindowFrame.h"

#include "platform/win/windows/WindowInternals.h"

#include <QCloseEvent>
#include <QPainter>

namespace rux::win {

WindowFrame::WindowFrame(HWND window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), window_(window)
{
    SetWindowOfWidget(this, window);
    setAttribute(Qt::WA_NoSystemBackground);
}

// LayoutFrame insets the client by this width, so it has to match what paintEvent draws: one pixel
// for each frameLine call. A child with WS_BORDER and WS_EX_CLIENTEDGE gets 1 + 2 = 3.
int WindowFrame::EdgeWidth(DWORD style, DWORD exStyle, bool topLevel)
{
    int edge = 0;
    // A captioned top-level window gets its border from the window manager.
    if ((style & WS_BORDER) && !(topLevel && (style & WS_CAPTION) == WS_CAPTION))
        edge += 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    if (exStyle & WS_EX_STATICEDGE)
        edge += 1;
    return edge;
}

void WindowFrame::paintEvent(QPaintEvent*)
{
    auto window = FindWindowObject(window_);
    if (!window)
        return;
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor face = palette().color(QPalette::Button);
    QRect edge = rect();
    painter.fillRect(edge, face);
    // Draws one ring a pixel wide, then shrinks edge by a pixel on each side so that the next call
    // draws just inside it.
    auto frameLine = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
        edge.adjust(1, 1, -1, -1);
    };
    const bool topLevel = !window->IsChild();
    if ((window->style & WS_BORDER) && !(topLevel && (window->style & WS_CAPTION) == WS_CAPTION))
        frameLine(Qt::black, Qt::black);
    if (window->exStyle & WS_EX_CLIENTEDGE) {
        frameLine(shadow, light);
        frameLine(Qt::black, face);
    }
    if (window->exStyle & WS_EX_STATICEDGE)
        frameLine(shadow, light);
}

void WindowFrame::resizeEvent(QResizeEvent*)
{
    if (auto window = FindWindowObject(window_); window && !window->IsChild()) {
        LayoutFrame(*window);
        SyncClientGeometry(*window, true);
    }
}

void WindowFrame::moveEvent(QMoveEvent*)
{
    if (auto window = FindWindowObject(window_); window && !window->IsChild())
        SyncClientGeometry(*window, true);
}

void WindowFrame::closeEvent(QCloseEvent* event)
{
    // The window procedure decides; DefWindowProcW destroys the window. A
    // window that went is reported closed, so that closing the last top-level
    // window ends the program's event loop.
    event->ignore();
    if (FindWindowObject(window_))
        SendMessageW(window_, WM_CLOSE, 0, 0);
    // The handle is looked up again because handling WM_CLOSE may have destroyed the window.
    if (!FindWindowObject(window_))
        event->accept();
}

} // namespace rux::win
