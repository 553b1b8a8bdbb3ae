// Sending and posting messages, the default window procedure and the window's
// and its class's values.

#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/MessageQueue.h"
#include "platform/win/windows/TextBuffer.h"
#include "platform/win/windows/WindowInternals.h"

using namespace rux::win;

namespace {

// WM_ERASEBKGND of a class with a background brush: the brush fills the client
// area. A brush value of a system colour index plus 1 stands for that colour.
LRESULT EraseWithClassBrush(const Window& window, HDC dc)
{
    HBRUSH brush = window.windowClass->background;
    // An answer of 0 tells the sender of WM_ERASEBKGND that the background has not been erased.
    if (!brush || !dc)
        return 0;
    HBRUSH systemColourBrush = nullptr;
    const std::uint32_t value = HandleNumber(brush);
    // Small values are colour numbers rather than brush handles: 6 selects system colour 5.
    if (value <= 0xFF) {
        systemColourBrush = CreateSolidBrush(GetSysColor(int(value) - 1));
        brush = systemColourBrush;
    }
    const RECT client{0, 0, window.clientSize.width(), window.clientSize.height()};
    FillRect(dc, &client, brush);
    // Only the temporary brush made above is deleted. The class brush stays, since later erasing
    // needs it again.
    if (systemColourBrush)
        DeleteObject(systemColourBrush);
    return 1;
}

// The parent's procedure may end in DefWindowProcW and forward again, so a message can climb
// through several levels of children. It stops at a top-level window, whose parent field names an
// owner and not a container.
LRESULT ForwardToParent(const Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window.IsChild() && window.parent ? SendMessageW(window.parent, message, wParam, lParam) : 0;
}

LRESULT DefaultSetCursor(const Window& window, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked before the class cursor is applied, so a parent that answers non-zero
    // overrides the cursor of its child.
    if (ForwardToParent(window, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // The low word of lParam carries the hit-test code; the class cursor applies to the client
    // area alone.
    if (LOWORD(std::uintptr_t(lParam)) == HTCLIENT && window.windowClass->cursor) {
        SetCursor(window.windowClass->cursor);
        return TRUE;
    }
    return FALSE;
}

LRESULT DefaultMouseActivate(const Window& window, WPARAM wParam, LPARAM lParam)
{
    // Any non-zero answer from the parent stands, including one that refuses activation.
    if (const LRESULT parentAnswer = ForwardToParent(window, WM_MOUSEACTIVATE, wParam, lParam))
        return parentAnswer;
    return MA_ACTIVATE;
}

} // namespace

// Calls the window procedure directly on the caller's stack, without the queue. An unknown handle
// yields 0, which a caller cannot tell from a procedure that answered 0.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto window = FindWindowObject(handle); // keeps the window alive through the call
    if (!window || !window->procedure)
        return 0;
    return window->procedure(handle, message, wParam, lParam);
}

// TRUE means only that the message was queued. The result of the procedure is not available to the
// caller, and the window may be gone before delivery.
BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageQueue* queue = MessageQueue::Instance();
    if (!queue || !IsWindow(handle))
        return FALSE;
    queue->Post(handle, message, wParam, lParam);
    return TRUE;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lets a replacement procedure pass a message on to the one it replaced; a null procedure
    // answers 0.
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The shared pointer keeps the window object alive even when a case below destroys the window,
    // as WM_CLOSE does.
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    switch (message) {
    // CreateWindowExW takes 0 here as a refusal and destroys the new window, so the default has to
    // be TRUE.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SETTEXT:
        // A null text clears the title. Only a top-level frame shows it, so for a child just the
        // stored text changes.
        window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if (window->frame && !window->IsChild())
            window->frame->setWindowTitle(QString::fromStdWString(window->text));
        return TRUE;
    case WM_GETTEXT: return LRESULT(CopyToBuffer(window->text, reinterpret_cast<wchar_t*>(lParam), wParam));
    case WM_GETTEXTLENGTH: return LRESULT(window->text.size());
    case WM_ERASEBKGND: return EraseWithClassBrush(*window, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR: return DefaultSetCursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE: return DefaultMouseActivate(*window, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: return ForwardToParent(*window, message, wParam, lParam);
    // The context menu request follows from the release of the right button. The point arrives in
    // client coordinates and WM_CONTEXTMENU carries screen coordinates, hence the conversion. It
    // is sent to the same window first, so its own procedure can answer before the default
    // forwards it to the parent.
    case WM_RBUTTONUP: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle, &point);
        SendMessageW(handle, WM_CONTEXTMENU, WPARAM(HandleNumber(handle)), MakePointLParam(point.x, point.y));
        return 0;
    }
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCPAINT:
        if (window->frame)
            window->frame->update();
        return 0;
    case WM_GETFONT: return LRESULT(HandleNumber(window->font));
    default: return 0;
    }
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return LONG_PTR(HandleNumber(window->parent));
    case GWLP_ID: return window->id;
    case GWL_STYLE: return LONG_PTR(LONG(window->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(window->exStyle));
    case GWLP_USERDATA: return window->userData;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    // Read before the switch overwrites it, because the caller gets the previous value back. That
    // value may itself be 0, the same as the answer for an unknown handle or index.
    const LONG_PTR old = GetWindowLongPtrW(handle, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored and the current one stays in place; the old value is still
        // returned.
        if (value)
            window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID: window->id = value; break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWLP_HWNDPARENT:
        // For a top-level window this changes the owner. A child keeps its parent, and the call
        // still returns the present one.
        if (!window->IsChild())
            window->parent = HandleFromNumber<HWND>(std::uint32_t(value));
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        (index == GWL_STYLE ? window->style : window->exStyle) = DWORD(value);
        // Style bits can change the frame, so the layout is redone first and the client geometry
        // brought into line after it.
        LayoutFrame(*window);
        SyncClientGeometry(*window, true);
        break;
    default: return 0;
    }
    return old;
}

ULONG_PTR GetClassLongPtrW(HWND handle, int index)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    switch (index) {
    case GCLP_HCURSOR: return HandleNumber(window->windowClass->cursor);
    case GCLP_HBRBACKGROUND: return HandleNumber(window->windowClass->background);
    case GCL_STYLE: return window->windowClass->style;
    default: return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND handle, int index, LONG_PTR value)
{
    auto window = FindWindowObject(handle);
    if (!window)
        return 0;
    const ULONG_PTR old = GetClassLongPtrW(handle, index);
    // This refers to the class object itself, so a change reaches each window that points to the
    // same class, not just the one named by the handle.
    WindowClass& windowClass = *window->windowClass;
    switch (index) {
    case GCLP_HCURSOR: windowClass.cursor = HandleFromNumber<HCURSOR>(std::uint32_t(value)); break;
    case GCLP_HBRBACKGROUND: windowClass.background = HandleFromNumber<HBRUSH>(std::uint32_t(value)); break;
    case GCL_STYLE: windowClass.style = UINT(value); break;
    default: return 0;
    }
    return old;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    // The text travels as a message rather than being stored directly, so a window procedure that
    // handles WM_SETTEXT itself sees the change.
    return IsWindow(window) ? BOOL(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int capacity)
{
    if (!text || capacity <= 0)
        return 0;
    // Terminated beforehand so that the caller finds an empty string when the handle is unknown or
    // the procedure does not answer WM_GETTEXT.
    text[0] = L'\0';
    return int(SendMessageW(window, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window)
{
    return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}
