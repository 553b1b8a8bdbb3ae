/*
 * Connects a window to a C++ handler through the window's user data. The creation parameter
 * carries the pointer in, the window procedure stores it and then forwards messages to it, and
 * destruction clears it.
 */
#include "platform/spread/view/HandlerWindowClass.h"

#include <cwchar>

namespace rux::spread {

namespace {

LRESULT HandlerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before this one find no handler and get the default treatment.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* handler = reinterpret_cast<WindowMessageHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (handler == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // The slot is emptied first, but the local pointer still delivers this last message.
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return handler->HandleMessage(window, message, wParam, lParam);
}

} // namespace

void RegisterHandlerWindowClass(const wchar_t* name)
{
    WNDCLASSW windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &HandlerWindowProcedure;
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

HWND CreateHandlerWindow(const wchar_t* className, DWORD style, HWND parent, const RECT& rect,
                         WindowMessageHandler* handler)
{
    RegisterHandlerWindowClass(className);
    return CreateWindowExW(0, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, handler);
}

WindowMessageHandler* HandlerOfWindow(HWND window, const wchar_t* className)
{
    // The class is checked before the cast because another class may keep something else in its
    // user data.
    wchar_t name[64] = {};
    if (GetClassNameW(window, name, 64) == 0 || wcscasecmp(name, className) != 0)
        return nullptr;
    return reinterpret_cast<WindowMessageHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void DestroyHandlerWindow(HWND window)
{
    if (window == nullptr)
        return;
    // Clearing the pointer before destroying keeps the closing messages away from the handler,
    // which may already be in its destructor.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

} // namespace rux::spread
