/*
 * Moves the frame widget of an existing window under a Qt parent, shows it and places it; a
 * refusal comes before anything has been changed.
 */
#include "app/options/printsetup/EmbeddedWindow.h"

#include "platform/win/windows/Window.h"

#include <QRect>
#include <QWidget>

namespace rux::options {

bool EmbedWindow(HWND window, QWidget* parent, const QRect& rect)
{
    auto object = win::FindWindowObject(window);
    if (!object || !object->frame || parent == nullptr)
        return false;
    object->frame->setParent(parent);
    object->frame->show();
    MoveWindow(window, rect.x(), rect.y(), rect.width(), rect.height(), TRUE);
    ShowWindow(window, SW_SHOW);
    return true;
}

} // namespace rux::options
