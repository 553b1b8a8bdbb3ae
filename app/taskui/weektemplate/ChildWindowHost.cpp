/*
 * Makes a frameless window, puts its widget into a Qt container and hands the WM_NOTIFY and
 * WM_COMMAND messages it gets to a listener. The constructor stores the object's address in the
 * window's user data, where the static procedure finds it again for each message. When a step
 * fails the handle stays null.
 */
#include "app/taskui/weektemplate/ChildWindowHost.h"

#include "platform/win/windows/Window.h"

#include <QWidget>

namespace rux::weektemplate {

namespace {

constexpr const wchar_t* kHostClass = L"RuxChildWindowHost";

} // namespace

ChildWindowHost::ChildWindowHost(QWidget& container, const RECT& rect, Listener listener)
    : listener_(std::move(listener))
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &ChildWindowHost::Procedure;
        windowClass.lpszClassName = kHostClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered)
        return;
    window_ = CreateWindowExW(0, kHostClass, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rect.right - rect.left,
                              rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    if (!window_)
        return;
    // Messages sent during creation come before this line, find no object and take the default
    // handling.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (QWidget* widget = Widget()) {
        widget->setParent(&container);
        widget->show();
        // Moved only after the widget has its parent, so that left and top count from the
        // container's corner.
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
}

ChildWindowHost::~ChildWindowHost()
{
    if (window_ && IsWindow(window_)) {
        // Cleared first, so that what the children send while being destroyed no longer reaches
        // the listener.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

QWidget* ChildWindowHost::Widget() const
{
    auto window = win::FindWindowObject(window_);
    return window ? window->frame.data() : nullptr;
}

LRESULT ChildWindowHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<ChildWindowHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host && host->listener_ && (message == WM_NOTIFY || message == WM_COMMAND))
        return host->listener_(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace rux::weektemplate
