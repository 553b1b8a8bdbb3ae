/*
 * Fills the widget with the palette's button colour before QFrame draws its frame on top.
 */
#include "app/taskui/notes/FacePanel.h"

#include <QPainter>

namespace rux::notes {

FacePanel::FacePanel(QWidget* parent) : QFrame(parent) {}

void FacePanel::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QFrame opens its own; Qt allows one active
        // painter per widget.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
    }
    QFrame::paintEvent(event);
}

} // namespace rux::notes
