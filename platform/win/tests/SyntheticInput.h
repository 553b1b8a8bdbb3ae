#pragma once
// Input for tests of windows, as Qt delivers it to a window's client widget:
// the simulated pointer moves where the mouse events say, so GetCursorPos
// agrees with them. Points are in the window's client coordinates.
// Tests that link this also get the widget application on the offscreen platform.

#include "platform/base/WinHandles.h"

#include <QEvent>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace rux::win::testing {

QWidget* ClientWidget(HWND window);

void SendMouse(HWND window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendClick(HWND window, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendWheel(HWND window, QPoint point, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendKey(HWND window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {});
// A key pressed or released in the window that has the keyboard focus, delivered
// to the widget that takes its keys (the end of its client's focus proxies), for
// tests that see windows by their handles only: virtualKey a virtual-key code,
// text what the key types, shift the modifiers held (1 Shift, 2 Ctrl, 4 Alt).
void PressKeyInFocus(int virtualKey, const wchar_t* text = L"", unsigned shift = 0);
void ReleaseKeyInFocus(int virtualKey, unsigned shift = 0);
// The text of the line editor that takes the focused window's keys; none when
// the keys go to another kind of widget.
std::optional<std::wstring> LineTextInFocus();
// Delivers the events waiting now (posted messages, repaints, deferred deletion),
// without waiting for time to pass.
void ProcessEvents();
// Runs the event loop until the condition holds; false when it still fails after
// a deadline far beyond any normal wait, so a loaded machine never fails a test.
bool ProcessEventsUntil(const std::function<bool()>& condition);

// Puts the window timers on a clock of the test's own for its lifetime:
// they fire only when Advance moves that clock on.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // Fires the timers that fall due within the time given, then delivers what they posted.
    void Advance(unsigned milliseconds);
};

} // namespace rux::win::testing
