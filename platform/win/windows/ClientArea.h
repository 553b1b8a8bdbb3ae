#pragma once
// The client area of an ordinary window: it shows the window's surface and
// turns the input it receives into window messages.

#include "platform/base/WinHandles.h"

#include <QWidget>

namespace rux::win {

class ClientArea : public QWidget {
public:
    ClientArea(HWND window, QWidget* frame);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HWND window_;
};

} // namespace rux::win
