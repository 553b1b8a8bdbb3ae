/*
 * Passes input to the message translation first and to Qt only if that declines it, and answers a
 * Qt paint by running the window's paint cycle and then presenting its surface.
 */
#include "platform/win/windows/ClientArea.h"

#include "platform/win/windows/WindowInternals.h"

#include <QPaintEvent>
#include <QPainter>

namespace rux::win {

ClientArea::ClientArea(HWND window, QWidget* frame) : QWidget(frame), window_(window)
{
    SetWindowOfWidget(this, window);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Qt fills no background, so paintEvent must cover the exposed area itself, even when the
    // window object is gone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool ClientArea::event(QEvent* event)
{
    if (TranslateInputEvent(this, event))
        return true;
    return QWidget::event(event);
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    auto window = FindWindowObject(window_);
    QPainter painter(this);
    if (!window) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // Whatever was asked of this widget is painted now.
    window->surface.clientRepaintDue = QRect();
    RunPaintCycle(*window);
    PresentSurface(*window, painter, event->rect());
}

} // namespace rux::win
