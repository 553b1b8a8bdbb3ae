#pragma once
// A window of the window layer shown inside a Qt widget: it is made without a
// parent, then its frame widget is given to the widget and placed there. The
// dialogs built from templates are Qt widgets, so the windows they hold (the
// page layout sketch, hosted controls) come in this way.

#include "platform/win/windows/WindowApi.h"

class QRect;
class QWidget;

namespace rux::options {

// Places the window in parent at rect (pixels of parent) and shows it; false for a bad window or parent.
bool EmbedWindow(HWND window, QWidget* parent, const QRect& rect);

} // namespace rux::options
