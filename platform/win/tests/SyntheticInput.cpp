/*
 * Builds Qt input events and sends them straight to the client widget behind a window handle, so
 * they are handled before the call returns. One group of functions takes the target window, the
 * other starts from the window with the focus and follows focus proxies. When no widget is found,
 * nothing is sent. The rest drives the event loop and switches the window timers to a manual
 * clock.
 */
#include "platform/win/tests/SyntheticInput.h"

#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/messages/TimerClock.h"
#include "platform/win/windows/Window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace rux::win::testing {

namespace {

QPoint ScreenPoint(HWND window, QPoint point)
{
    POINT screen{point.x(), point.y()};
    ClientToScreen(window, &screen);
    return QPoint(screen.x, screen.y);
}

} // namespace

QWidget* ClientWidget(HWND window)
{
    // Null when the handle has no window object; the senders here rely on that to do nothing.
    auto object = FindWindowObject(window);
    return object ? object->client.data() : nullptr;
}

void SendMouse(HWND window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    QWidget* widget = ClientWidget(window);
    if (!widget)
        return;
    const QPoint global = ScreenPoint(window, point);
    // The pointer moves before the event goes out, so a handler that asks for the cursor position
    // sees the event's own point.
    QCursor::setPos(global);
    QMouseEvent event(type, QPointF(point), QPointF(global), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

void SendClick(HWND window, QPoint point, Qt::KeyboardModifiers modifiers)
{
    SendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
    // Qt's button state leaves out the button just released, hence NoButton. The widget is looked
    // up again here, so if the press destroyed the window, no release is sent.
    SendMouse(window, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
}

void SendWheel(HWND window, QPoint point, int delta, Qt::KeyboardModifiers modifiers)
{
    QWidget* widget = ClientWidget(window);
    if (!widget)
        return;
    const QPoint global = ScreenPoint(window, point);
    QCursor::setPos(global);
    // The delta goes in as the vertical angle delta, in eighths of a degree; the pixel delta stays
    // empty.
    QWheelEvent event(QPointF(point), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

void SendKey(HWND window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* widget = ClientWidget(window);
    if (!widget)
        return;
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &event);
}

namespace {

// The widget that takes the keys of the focused window: the end of its client's focus proxies.
QWidget* WidgetInFocus()
{
    QWidget* widget = ClientWidget(GetFocus());
    while (widget != nullptr && widget->focusProxy() != nullptr)
        widget = widget->focusProxy();
    return widget;
}

void SendKeyToFocus(QEvent::Type type, int virtualKey, const wchar_t* text, unsigned shift)
{
    QWidget* widget = WidgetInFocus();
    if (widget == nullptr)
        return;
    // Each bit sets one modifier: shift 5 is 1 + 4, so Shift and Alt are held and Ctrl is not.
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (shift & 1) != 0);
    modifiers.setFlag(Qt::ControlModifier, (shift & 2) != 0);
    modifiers.setFlag(Qt::AltModifier, (shift & 4) != 0);
    QKeyEvent event(type, QtKeyFromVirtualKey(virtualKey), modifiers, QString::fromWCharArray(text));
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void PressKeyInFocus(int virtualKey, const wchar_t* text, unsigned shift)
{
    SendKeyToFocus(QEvent::KeyPress, virtualKey, text, shift);
}

void ReleaseKeyInFocus(int virtualKey, unsigned shift)
{
    SendKeyToFocus(QEvent::KeyRelease, virtualKey, L"", shift);
}

std::optional<std::wstring> LineTextInFocus()
{
    // The cast gives null both for another kind of widget and for no widget, so either returns
    // nullopt; an empty line editor returns an empty string instead.
    if (auto* line = qobject_cast<QLineEdit*>(WidgetInFocus()))
        return line->text().toStdWString();
    return std::nullopt;
}

void ProcessEvents()
{
    // Events delivered may post others (a repaint after a layout): a few rounds take them too.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

ManualTimers::ManualTimers()
{
    SetManualTimerClock(true);
}

ManualTimers::~ManualTimers()
{
    // The switch does not count its users: the end of one instance turns the manual clock off even
    // if another is still alive, so keep one at a time.
    SetManualTimerClock(false);
}

void ManualTimers::Advance(unsigned milliseconds)
{
    AdvanceManualTimerClock(milliseconds);
    ProcessEvents();
}

bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    constexpr int kDeadlineMilliseconds = 20000;
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the deadline, so one that came true in the last pass still
    // counts, and one that already holds runs no events at all.
    while (!condition()) {
        if (clock.elapsed() > kDeadlineMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace rux::win::testing
