#pragma once
// Window classes whose windows hand every message to a C++ object: the object
// is given as the creation parameter and kept in the window's user data until
// the window's last message. The sheet window and the preview window use it.

#include "platform/win/windows/WindowApi.h"

namespace rux::spread {

class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;
    // Handles one message of the window; DefWindowProcW for what it leaves.
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers the class for the process; a class registered already stays as it is.
void RegisterHandlerWindowClass(const wchar_t* name);
// Makes a child window of the class whose messages go to handler.
HWND CreateHandlerWindow(const wchar_t* className, DWORD style, HWND parent, const RECT& rect,
                         WindowMessageHandler* handler);
// The handler of a window of the class, or null for other windows.
WindowMessageHandler* HandlerOfWindow(HWND window, const wchar_t* className);
// Detaches the handler and destroys the window.
void DestroyHandlerWindow(HWND window);

} // namespace rux::spread
