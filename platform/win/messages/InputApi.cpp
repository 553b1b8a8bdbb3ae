// Focus, capture, key state and system metrics.

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/WindowInternals.h"

#include <QApplication>
#include <QStyle>

using namespace rux::win;

namespace {

// The input state stores bare handles that can outlive their windows, so a stored handle passes
// through here and a destroyed window reads as null.
HWND LiveOrNull(HWND window)
{
    return IsWindow(window) ? window : nullptr;
}

void GrabMouse(HWND handle, bool grab)
{
    auto window = FindWindowObject(handle);
    if (!window || !window->client)
        return;
    // A hidden client gets no Qt grab, though the window still counts as the capture holder. The
    // release goes ahead only while this client is the grabber, so another widget's grab stays in
    // place.
    if (grab && window->client->isVisible())
        window->client->grabMouse();
    else if (!grab && QWidget::mouseGrabber() == window->client)
        window->client->releaseMouse();
}

bool ModifierHeld(int virtualKey)
{
    if (!QGuiApplication::instance())
        return false;
    // This asks the system for the present state instead of relying on the events received so far.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
    case VK_SHIFT: return held & Qt::ShiftModifier;
    case VK_CONTROL: return held & Qt::ControlModifier;
    case VK_MENU: return held & Qt::AltModifier;
    default: return false;
    }
}

// Gives Qt's focus to the window's client unless it or a widget inside it has it already.
void ClaimQtFocus(HWND handle)
{
    auto window = handle ? FindWindowObject(handle) : nullptr;
    if (!window || !window->client)
        return;
    // Walking up from the focused widget finds a control inside the client; taking the focus from
    // it would interrupt typing there.
    for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
        if (at == window->client)
            return;
    window->client->setFocus(Qt::OtherFocusReason);
}

} // namespace

HWND SetFocus(HWND handle)
{
    InputState& state = InputState::Instance();
    const HWND old = LiveOrNull(state.focus);
    // A dead handle changes nothing and sends nothing.
    if (handle && !IsWindow(handle))
        return nullptr;
    if (handle == old) {
        // Qt's focus may have gone elsewhere meanwhile: the window takes it back, without new messages.
        ClaimQtFocus(handle);
        return old;
    }
    // Stored before any message goes out, so GetFocus in a WM_KILLFOCUS handler gives the new
    // window, and a SetFocus made there shows up in the check below.
    state.focus = handle;
    if (old)
        SendMessageW(old, WM_KILLFOCUS, WPARAM(HandleNumber(handle)), 0);
    // A WM_KILLFOCUS handler may have moved the focus again.
    if (handle && state.focus == handle) {
        // Qt's focus moves before WM_SETFOCUS is sent. The FocusIn it causes does not come back
        // into SetFocus, because TranslateInputEvent finds that GetFocus already names this
        // window.
        if (auto window = FindWindowObject(handle); window && window->client)
            window->client->setFocus(Qt::OtherFocusReason);
        SendMessageW(handle, WM_SETFOCUS, WPARAM(HandleNumber(old)), 0);
    }
    if (!handle) {
        // Only a widget that is itself a window of this layer loses Qt's focus; one outside the
        // layer keeps it.
        if (QWidget* focused = QApplication::focusWidget(); focused && WindowOfWidget(focused))
            focused->clearFocus();
    }
    return old;
}

HWND GetFocus()
{
    return LiveOrNull(InputState::Instance().focus);
}

BOOL GetCaretPos(POINT* point)
{
    if (point == nullptr)
        return FALSE;
    *point = POINT{0, 0};
    auto window = FindWindowObject(GetFocus());
    if (!window || !window->client)
        return FALSE;
    // The widget inside the client that takes the keys: the one focused last, else the client's focus proxy.
    QWidget* text = window->client->focusWidget();
    // A remembered widget outside the client is not used. The proxy chain is followed only while
    // it stays inside the client, so the mapping to client coordinates below holds.
    if (text == nullptr || (text != window->client && !window->client->isAncestorOf(text))) {
        text = window->client;
        while (text->focusProxy() != nullptr && window->client->isAncestorOf(text->focusProxy()))
            text = text->focusProxy();
    }
    // A rectangle starting at x 10 with width 3 has its centre, and so the caret, at x 11. A plain
    // widget can answer this query too, hence the input method test that follows.
    const QRect cursor = text->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!text->testAttribute(Qt::WA_InputMethodEnabled) || !cursor.isValid())
        return FALSE;
    // The caret stands in the middle of the cursor's rectangle, which reaches either side of it.
    const QPoint at = text->mapTo(window->client, QPoint(cursor.center().x(), cursor.top()));
    *point = POINT{at.x(), at.y()};
    return TRUE;
}

HWND SetCapture(HWND handle)
{
    InputState& state = InputState::Instance();
    if (!IsWindow(handle))
        return nullptr;
    const HWND old = LiveOrNull(state.capture);
    if (old == handle)
        return old;
    // The state changes before WM_CAPTURECHANGED is sent, so a handler that asks GetCapture sees
    // the new holder.
    state.capture = handle;
    state.cursorWindow = handle;
    if (old)
        GrabMouse(old, false);
    GrabMouse(handle, true);
    if (old)
        SendMessageW(old, WM_CAPTURECHANGED, 0, LPARAM(HandleNumber(handle)));
    return old;
}

BOOL ReleaseCapture()
{
    InputState& state = InputState::Instance();
    const HWND old = LiveOrNull(state.capture);
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
    // the calls do not recurse.
    state.capture = nullptr;
    if (old) {
        GrabMouse(old, false);
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture()
{
    return LiveOrNull(InputState::Instance().capture);
}

SHORT GetKeyState(int virtualKey)
{
    const InputState& state = InputState::Instance();
    // A key that is both down and toggled gives 0x8001, which is negative as a SHORT, so callers
    // can test the sign for "down".
    return SHORT((state.IsKeyDown(virtualKey) ? 0x8000 : 0) | (state.IsKeyToggled(virtualKey) ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    // The recorded state misses a modifier pressed while no window received input, so Shift, Ctrl
    // and Alt are also asked of the system. The toggle bit is not reported here.
    const bool down = InputState::Instance().IsKeyDown(virtualKey) || ModifierHeld(virtualKey);
    return SHORT(down ? 0x8000 : 0);
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: return ScreenRect().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB: return ScrollBarExtent();
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYCAPTION:
        // The style exists only with an application; without one a fixed height stands in.
        return QApplication::instance() ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}
