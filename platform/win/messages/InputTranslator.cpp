// Qt input events as window messages: the mouse with capture and the cursor
// message, the wheel, keys with their characters, and focus taken by Qt.

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/WindowInternals.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace rux::win {

namespace {

// Set while ReplayToWidget sends an event, so TranslateInputEvent leaves that event to Qt instead
// of turning it into a message again.
bool g_replaying = false;

HWND LiveOrNull(HWND window)
{
    return IsWindow(window) ? window : nullptr;
}

// A disabled window gets no input. Left untranslated, Qt drops the event and
// passes the mouse on to the parent, as Windows gives it to the window below;
// a window holding the capture still gets the mouse.
bool DisabledFor(const QWidget& receiver, QEvent::Type type)
{
    if (receiver.isEnabled())
        return false;
    const bool keyboard = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    // Keys are refused whatever the capture; other events pass once a live window holds it.
    return keyboard || !LiveOrNull(InputState::Instance().capture);
}

// Qt's button set describes the state after the event, so the message for a button's release no
// longer carries that button's flag.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

bool TakesDoubleClicks(HWND handle)
{
    auto window = FindWindowObject(handle);
    // Double clicks are opted into by the window class, not by the single window.
    return window && (window->windowClass->style & CS_DBLCLKS);
}

// The message of a mouse event for the window it goes to; 0 for buttons windows do not report.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button, HWND target)
{
    if (type == QEvent::MouseMove)
        return WM_MOUSEMOVE;
    // The down, up and double-click messages of a button have consecutive numbers, so the column
    // is an offset: a left release is 0x201 + 1 = 0x202. For a class without CS_DBLCLKS the second
    // press of a double click counts as a plain button down.
    const int column = type == QEvent::MouseButtonPress     ? 0
                       : type == QEvent::MouseButtonRelease ? 1
                       : TakesDoubleClicks(target)          ? 2
                                                            : 0;
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN + UINT(column);
    case Qt::RightButton: return WM_RBUTTONDOWN + UINT(column);
    case Qt::MiddleButton: return WM_MBUTTONDOWN + UINT(column);
    default: return 0;
    }
}

bool TranslateMouse(QWidget* receiver, HWND handle, QMouseEvent* event)
{
    InputState& state = InputState::Instance();
    // Synced before any message is sent, so handlers that call GetKeyState see the keys and
    // buttons of this event.
    state.SyncModifiers(event->modifiers());
    state.SyncMouseButtons(event->buttons());
    // Accepted even when no message follows, or Qt would offer the event to the parent widget as
    // well.
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    const QPoint local = event->position().toPoint();
    const HWND capture = LiveOrNull(state.capture);
    HWND target = capture;
    // While a button is held Qt keeps sending moves to the widget that was pressed, even with the
    // pointer outside it. Without a capture, such an event goes to the window under the pointer,
    // if there is one.
    if (!target)
        target = receiver->rect().contains(local) ? handle : WindowFromPoint(POINT{global.x(), global.y()});
    if (!target)
        return true;
    const UINT message = MouseMessage(event->type(), event->button(), target);
    if (!message)
        return true;
    if (!capture) {
        // Set before WM_SETCURSOR, so a SetCursor call in its handler acts on the window now under
        // the mouse. Under capture no WM_SETCURSOR is sent.
        state.cursorWindow = target;
        SendMessageW(target, WM_SETCURSOR, WPARAM(HandleNumber(target)), MAKELPARAM(WORD(HTCLIENT), WORD(message)));
    }
    POINT point{local.x(), local.y()};
    // The local position is relative to the receiver, so another target needs its own conversion
    // from the screen position.
    if (target != handle) {
        point = POINT{global.x(), global.y()};
        ScreenToClient(target, &point);
    }
    // The WM_SETCURSOR handler may have destroyed the target.
    if (IsWindow(target))
        SendMessageW(target, message, MouseKeys(event->buttons(), event->modifiers()),
                     MakePointLParam(point.x, point.y));
    return true;
}

bool TranslateWheel(HWND handle, QWheelEvent* event)
{
    InputState& state = InputState::Instance();
    state.SyncModifiers(event->modifiers());
    state.SyncMouseButtons(event->buttons());
    event->accept();
    // The delta travels as a signed 16-bit value in the high word, where -120 becomes 0xFF88;
    // clamping keeps a huge delta from wrapping to the other direction. A purely horizontal scroll
    // has delta 0 and sends nothing.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    if (delta == 0)
        return true;
    const HWND target = LiveOrNull(state.capture) ? state.capture : handle;
    const QPoint global = event->globalPosition().toPoint();
    const WPARAM wParam = MAKEWPARAM(WORD(MouseKeys(event->buttons(), event->modifiers())), WORD(SHORT(delta)));
    // Unlike the other mouse messages, the wheel carries screen coordinates, so no conversion to
    // the target is made.
    SendMessageW(target, WM_MOUSEWHEEL, wParam, MakePointLParam(global.x(), global.y()));
    return true;
}

// Packs the key data the way Windows lays it out. With scan code 0x1E, no Alt and no extended key,
// a fresh press gives 0x001E0001 and the release 0xC01E0001, as a release sets both bit 30 and bit
// 31.
LPARAM KeyLParam(const QKeyEvent& event, int virtualKey, bool press, bool wasDown, bool alt)
{
    DWORD value = 1; // repeat count
    value |= (DWORD(event.nativeScanCode()) & 0xFF) << 16;
    if (IsExtendedKey(virtualKey))
        value |= 1u << 24;
    if (alt)
        value |= 1u << 29;
    if (wasDown || !press)
        value |= 1u << 30;
    if (!press)
        value |= 1u << 31;
    return LPARAM(value);
}

// Characters that typing sends as WM_CHAR: printable ones and the control
// characters of Backspace, Tab, Return, Escape and Ctrl with a letter.
bool SendsCharacter(char32_t code)
{
    // Return's 0x0D passes, while 0x7F and the range 0x1C to 0x1F are held back.
    return (code >= 0x20 && code != 0x7F) || (code >= 0x01 && code <= 0x1B);
}

bool TranslateKey(HWND handle, QKeyEvent* event)
{
    InputState& state = InputState::Instance();
    const bool press = event->type() == QEvent::KeyPress;
    const int virtualKey = VirtualKeyFromQt(event->key(), event->modifiers());
    state.SyncModifiers(event->modifiers());
    // Read before SetKeyDown below overwrites it, because bit 30 of lParam reports the state
    // before this event.
    const bool wasDown = event->isAutoRepeat() || state.IsKeyDown(virtualKey);
    if (virtualKey)
        state.SetKeyDown(virtualKey, press);
    // The Alt key's own events count as Alt even when the modifiers do not include it.
    const bool alt = (event->modifiers() & Qt::AltModifier) || virtualKey == VK_MENU;
    const bool system = alt || virtualKey == VK_F10;
    event->accept();
    // A key without a virtual key code sends no key message, but its text still goes out as
    // characters below.
    if (virtualKey) {
        const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        SendMessageW(handle, message, WPARAM(virtualKey), KeyLParam(*event, virtualKey, press, wasDown, alt));
    }
    if (!press)
        return true;
    const LPARAM charParam = KeyLParam(*event, virtualKey, true, wasDown, alt);
    // Splitting into UCS-4 sends a character beyond the 16-bit range as one message instead of two
    // surrogate halves.
    for (char32_t code : event->text().toUcs4()) {
        // Checked for each character, since the key message or an earlier character may have
        // destroyed the window.
        if (SendsCharacter(code) && IsWindow(handle))
            SendMessageW(handle, alt ? WM_SYSCHAR : WM_CHAR, WPARAM(code), charParam);
    }
    return true;
}

} // namespace

// True means the event is used up; false leaves it to Qt's own handling.
bool TranslateInputEvent(QWidget* receiver, QEvent* event)
{
    if (g_replaying)
        return false;
    const HWND handle = WindowOfWidget(receiver);
    if (!handle || !IsWindow(handle))
        return false;
    if (DisabledFor(*receiver, event->type()))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return TranslateMouse(receiver, handle, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: return TranslateWheel(handle, static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return TranslateKey(handle, static_cast<QKeyEvent*>(event));
    // SetFocus stores the new focus before it moves Qt's, so the FocusIn it causes finds the
    // handles equal and stops here. Returning false lets the widget handle the event too.
    case QEvent::FocusIn:
        // Focus that Qt moved by itself (window activation) reaches the window as WM_SETFOCUS.
        if (GetFocus() != handle)
            SetFocus(handle);
        return false;
    case QEvent::ContextMenu:
        // Context menus come as WM_CONTEXTMENU after the right button's release.
        event->accept();
        return true;
    default: return false;
    }
}

void ReplayToWidget(QWidget* widget, QEvent* event)
{
    // The earlier value is restored instead of false, so a replay nested in another does not
    // switch translation back on too early.
    const bool outer = g_replaying;
    g_replaying = true;
    QCoreApplication::sendEvent(widget, event);
    g_replaying = outer;
}

} // namespace rux::win
