#pragma once
// The widget of a window as a whole: it draws the border of WS_BORDER,
// WS_EX_CLIENTEDGE and WS_EX_STATICEDGE and holds the client widget and the
// scroll bars. A top-level frame turns the user's closing into WM_CLOSE and
// its resizing into WM_SIZE.

#include "platform/base/WinHandles.h"

#include <QWidget>

namespace rux::win {

class WindowFrame : public QWidget {
public:
    WindowFrame(HWND window, QWidget* parent, Qt::WindowFlags flags);

    // Border width on each side for the styles.
    static int EdgeWidth(DWORD style, DWORD exStyle, bool topLevel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    HWND window_;
};

} // namespace rux::win
