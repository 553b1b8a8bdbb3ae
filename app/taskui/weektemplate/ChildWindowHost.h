#pragma once
// A window of the window layer standing inside a Qt dialog: a frameless host
// window whose widget is placed in the dialog at a rectangle, so that child
// windows (a grid, a month calendar) can be made in it. What the children send
// their parent (WM_NOTIFY, WM_COMMAND) goes to the listener.

#include "platform/win/windows/WindowApi.h"

#include <functional>

class QWidget;

namespace rux::weektemplate {

class ChildWindowHost {
public:
    using Listener = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Places the host in the widget at the pixel rectangle.
    ChildWindowHost(QWidget& container, const RECT& rect, Listener listener = {});
    // Destroys the host with its children.
    ~ChildWindowHost();
    ChildWindowHost(const ChildWindowHost&) = delete;
    ChildWindowHost& operator=(const ChildWindowHost&) = delete;

    // Null when the window could not be made.
    HWND Handle() const { return window_; }
    QWidget* Widget() const;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    Listener listener_;
};

} // namespace rux::weektemplate
