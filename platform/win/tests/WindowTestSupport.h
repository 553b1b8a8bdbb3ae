#pragma once
// Support of the window tests: a window class that records every message it
// gets and lets a test react to chosen ones, input events as Qt delivers them,
// and a fixture that destroys what a test created.

#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/WindowApi.h"

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWidget;

namespace rux::win::test {

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A class that reports double clicks and one that does not.
inline constexpr const wchar_t* kRecordingClass = L"RuxTest.Recording";
inline constexpr const wchar_t* kSingleClickClass = L"RuxTest.SingleClick";

using Reaction = std::function<LRESULT(HWND, WPARAM, LPARAM)>;

class WindowTest : public ::testing::Test {
public:
    static QWidget* ClientWidget(HWND window);

protected:
    void SetUp() override;
    void TearDown() override;

    HWND CreateTopLevel(const QRect& rect, DWORD style = WS_POPUP | WS_VISIBLE, const wchar_t* cls = kRecordingClass);
    HWND CreateChild(HWND parent, const QRect& rect, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0,
                     const wchar_t* cls = kRecordingClass);
    // The window answers the message with the reaction instead of the default handling.
    void React(HWND window, UINT message, Reaction reaction);

    // Messages recorded so far, only those listed (all when empty).
    std::vector<RecordedMessage> Messages(std::vector<UINT> only = {}) const;
    std::vector<UINT> MessageIds(std::vector<UINT> only = {}) const;
    // Messages recorded for one window, only those listed (all when empty).
    std::vector<RecordedMessage> MessagesOf(HWND window, std::vector<UINT> only = {}) const;
    void ClearMessages();

    // Input as Qt delivers it to the window's client widget, at client coordinates.
    void Mouse(HWND window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Click(HWND window, QPoint point);
    void Wheel(HWND window, QPoint point, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(HWND window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {});
    static void ProcessEvents();
};

} // namespace rux::win::test
