// Mouse input as window messages: clicks, double clicks, drags with capture,
// the wheel, and the cursor message.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/base/ModuleInstance.h"
#include "platform/win/messages/VirtualKeys.h"

#include <QWidget>

using namespace rux::win::test;

namespace {

// Feeds Qt mouse, wheel and key events to native windows and checks the window messages they turn
// into. SetUp builds a top-level window with a child pane at (50, 40) in its client area and then
// clears the record, so a test sees what its own input caused. Mouse, Click, Wheel and Key deliver
// the input, React installs handlers that answer as real windows would, and Messages or MessagesOf
// read back the result. Handlers run during delivery, so a capture or cursor set in one already
// applies to the next event.
class MouseInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(100, 100, 400, 300));
        pane = CreateChild(top, QRect(50, 40, 200, 100));
        ClearMessages();
    }

    HWND top = nullptr;
    HWND pane = nullptr;
};

TEST_F(MouseInputTest, ClickReportsCursorThenButtonsAtClientPoints)
{
    Click(pane, QPoint(10, 20));
    const auto messages = MessagesOf(pane, {WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP});
    // The filtered list is cursor, down, one entry not checked here, and up, so the release stands
    // at index 3.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, UINT(WM_SETCURSOR));
    // The cursor message packs two values into lParam: the hit-test code in the low word and the
    // mouse message that caused it in the high word.
    EXPECT_EQ(LOWORD(messages[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(messages[0].lParam), WM_LBUTTONDOWN);
    EXPECT_EQ(messages[1].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(messages[1].wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(GET_X_LPARAM(messages[1].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(messages[1].lParam), 20);
    EXPECT_EQ(messages[3].message, UINT(WM_LBUTTONUP));
    EXPECT_EQ(messages[3].wParam, WPARAM(0)) << "the released button is no longer down";
}

TEST_F(MouseInputTest, DoubleClicksNeedTheClassStyle)
{
    HWND single = CreateChild(top, QRect(0, 200, 50, 50), WS_CHILD | WS_VISIBLE, 0, kSingleClickClass);
    // Both windows get the same four events. Qt reports the second press as a double click, which
    // reaches the pane as WM_LBUTTONDBLCLK but the other window as a second plain WM_LBUTTONDOWN.
    for (HWND window : {pane, single}) {
        Mouse(window, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        Mouse(window, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    }
    std::vector<UINT> paneButtons;
    std::vector<UINT> singleButtons;
    for (const RecordedMessage& message : Messages({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}))
        (message.window == pane ? paneButtons : singleButtons).push_back(message.message);
    EXPECT_EQ(paneButtons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(singleButtons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(MouseInputTest, DragWithCaptureReportsSignedPointsOutsideAndEndsWithCaptureChanged)
{
    React(pane, WM_LBUTTONDOWN, [](HWND window, WPARAM, LPARAM) -> LRESULT {
        // Taking the capture inside the press handler means the very next move is already routed
        // to this window.
        SetCapture(window);
        return 0;
    });
    React(pane, WM_LBUTTONUP, [](HWND, WPARAM, LPARAM) -> LRESULT {
        ReleaseCapture();
        return 0;
    });
    HWND other = CreateChild(top, QRect(0, 0, 40, 40));
    // Creating the second window records messages of its own, which must not mix with those of the
    // drag.
    ClearMessages();
    Mouse(pane, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(GetCapture(), pane);
    // The mouse is over the other window now; with the capture the pane still gets it, left and above itself.
    Mouse(other, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    Mouse(other, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);

    const auto messages =
        MessagesOf(pane, {WM_SETCURSOR, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED});
    EXPECT_TRUE(MessagesOf(other, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONUP}).empty());
    std::vector<UINT> ids;
    for (const RecordedMessage& message : messages)
        ids.push_back(message.message);
    // ReleaseCapture is called from within the button-up handler, so WM_CAPTURECHANGED is recorded
    // after the WM_LBUTTONUP that led to it.
    EXPECT_EQ(ids, (std::vector<UINT>{WM_SETCURSOR, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}))
        << "no cursor message while the capture is held";
    // The other window starts at (0, 0) and the pane at (50, 40), so its point (5, 5) is (-45,
    // -35) for the pane. GET_X_LPARAM keeps the sign; LOWORD would read -45 as 65491.
    EXPECT_EQ(GET_X_LPARAM(messages[2].lParam), 5 - 50);
    EXPECT_EQ(GET_Y_LPARAM(messages[2].lParam), 5 - 40);
    EXPECT_EQ(messages[2].wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(messages[4].lParam, 0) << "nobody holds the capture afterwards";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseInputTest, CaptureTakenByAnotherWindowTellsTheFormerHolder)
{
    HWND other = CreateChild(top, QRect(0, 0, 40, 40));
    SetCapture(pane);
    // SetCapture returns the former holder. The first call had nobody to notify, so just one
    // WM_CAPTURECHANGED is expected, and its lParam names the window that gains the capture.
    EXPECT_EQ(SetCapture(other), pane);
    const auto changed = Messages({WM_CAPTURECHANGED});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].window, pane);
    EXPECT_EQ(changed[0].lParam, LPARAM(HandleNumber(other)));
    DestroyWindow(other);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds no capture";
}

TEST_F(MouseInputTest, WheelNotchesAreMultiplesOf120AndGoToTheParentWhenUnhandled)
{
    // One notch is 120. The three turns are one notch forward, two back with Control held, and
    // half a notch, and each must arrive whole rather than rounded or split.
    Wheel(pane, QPoint(10, 10), 120);
    Wheel(pane, QPoint(10, 10), -240, Qt::ControlModifier);
    Wheel(pane, QPoint(10, 10), 60);
    std::vector<int> paneDeltas;
    std::vector<HWND> receivers;
    for (const RecordedMessage& message : Messages({WM_MOUSEWHEEL})) {
        receivers.push_back(message.window);
        if (message.window == pane)
            paneDeltas.push_back(GET_WHEEL_DELTA_WPARAM(message.wParam));
    }
    EXPECT_EQ(paneDeltas, (std::vector<int>{120, -240, 60}));
    EXPECT_EQ(receivers, (std::vector<HWND>{pane, top, pane, top, pane, top}))
        << "the default handling passes the wheel to the parent";
    // Each turn is recorded twice, for the pane and then for its parent, so index 2 is the pane's
    // copy of the second turn, the one with Control.
    const auto withControl = Messages({WM_MOUSEWHEEL})[2];
    EXPECT_EQ(GET_KEYSTATE_WPARAM(withControl.wParam), MK_CONTROL);
    POINT screen{10, 10};
    // Button messages carry client points, but wheel messages carry screen points, so the expected
    // value is converted from the pane's (10, 10).
    ClientToScreen(pane, &screen);
    EXPECT_EQ(GET_X_LPARAM(withControl.lParam), screen.x) << "wheel points are screen points";
    EXPECT_EQ(GET_Y_LPARAM(withControl.lParam), screen.y);
}

TEST_F(MouseInputTest, CursorMessageGoesUpToTheParentAndThenToTheClassCursor)
{
    // The pane has no handler yet, so default handling asks the parent first. TRUE from the parent
    // ends the search before a class cursor is applied.
    React(top, WM_SETCURSOR, [](HWND, WPARAM, LPARAM) -> LRESULT { return TRUE; });
    Mouse(pane, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    const auto cursorMessages = Messages({WM_SETCURSOR});
    ASSERT_EQ(cursorMessages.size(), 2u);
    EXPECT_EQ(cursorMessages[0].window, pane);
    EXPECT_EQ(cursorMessages[1].window, top);
    EXPECT_EQ(cursorMessages[1].wParam, WPARAM(HandleNumber(pane))) << "the window under the mouse";

    const HCURSOR sizing = LoadCursorW(nullptr, IDC_SIZEWE);
    ASSERT_NE(sizing, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZEWE), sizing) << "standard cursors are shared";
    // Now the pane answers TRUE itself, so the cursor it sets stays in place. The check on the
    // client widget shows that SetCursor reaches Qt as well as GetCursor.
    React(pane, WM_SETCURSOR, [sizing](HWND, WPARAM, LPARAM) -> LRESULT {
        SetCursor(sizing);
        return TRUE;
    });
    Mouse(pane, QEvent::MouseMove, QPoint(4, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(GetCursor(), sizing);
    EXPECT_EQ(ClientWidget(pane)->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(MouseInputTest, KeyStateFollowsTheModifiersOfTheInput)
{
    Mouse(pane, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // The 0x8000 bit says the key is down. Masking matters because the low bit carries other
    // state, such as the toggle in GetKeyState.
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // No key event is sent at all: the modifiers and buttons carried by this release alone lift
    // Control and the left button and press Shift.
    Mouse(pane, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
    const auto down = Messages({WM_LBUTTONDOWN}).front();
    // The press was recorded while Control was held, so its wParam has both flags even though
    // Control is up by now.
    EXPECT_EQ(down.wParam, WPARAM(MK_LBUTTON | MK_CONTROL));
}

TEST_F(MouseInputTest, RightButtonReleaseAsksForTheContextMenuAtTheScreenPoint)
{
    Mouse(pane, QEvent::MouseButtonPress, QPoint(7, 8), Qt::RightButton, Qt::RightButton);
    Mouse(pane, QEvent::MouseButtonRelease, QPoint(7, 8), Qt::RightButton, Qt::NoButton);
    const auto menus = Messages({WM_CONTEXTMENU});
    // Nobody handles the message, so default handling hands it from the pane to the parent, as
    // with the wheel.
    ASSERT_EQ(menus.size(), 2u) << "the pane's, passed on to its parent";
    EXPECT_EQ(menus[0].window, pane);
    EXPECT_EQ(menus[1].window, top);
    POINT screen{7, 8};
    // The menu point is a screen point, so the client point of the click is converted before
    // comparing.
    ClientToScreen(pane, &screen);
    EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), screen.y);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, screen.x) << "the system's cursor position is where the input was";
    EXPECT_EQ(cursor.y, screen.y);
}

} // namespace

namespace {

TEST_F(MouseInputTest, ModulesLoadTheirOwnCursorsByNumber)
{
    // A module handle selects that module's own resources and a null one the standard cursors, so
    // the same number 611 is found in the first case and not in the second.
    const HCURSOR move = LoadCursorW(ModuleInstance("chart"), MAKEINTRESOURCEW(611));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(LoadCursorW(ModuleInstance("chart"), MAKEINTRESOURCEW(611)), move) << "loaded once";
    EXPECT_EQ(LoadCursorW(ModuleInstance("chart"), MAKEINTRESOURCEW(9999)), nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(611)), nullptr) << "611 is no standard cursor";
    React(pane, WM_SETCURSOR, [move](HWND, WPARAM, LPARAM) -> LRESULT {
        SetCursor(move);
        return TRUE;
    });
    Mouse(pane, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    // A module cursor has no matching Qt shape, so the widget shows it as a bitmap, and its hot
    // spot has to come along with the image.
    const QCursor shown = ClientWidget(pane)->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(16, 16));
}

} // namespace

namespace {

// A bar that moves its host window by the distance the pointer moved from
// where it grabbed the bar, as the splitter between the panes does.
struct GrabbedBar {
    // The grab point in the bar's own client coordinates, which move along with the bar.
    int grabX = 0;
    // Keeps moves without a held button from shifting the host; the last move at 30 would
    // otherwise add 28.
    bool dragging = false;
};

TEST_F(MouseInputTest, DraggedBarMovesItsHostAndTheGrabStaysUnderThePointer)
{
    HWND host = CreateChild(top, QRect(200, 0, 4, 100));
    HWND bar = CreateChild(host, QRect(0, 0, 4, 100));
    // The handlers hold a reference to this local, so it must outlive every mouse event sent to
    // the bar.
    GrabbedBar state;
    React(bar, WM_LBUTTONDOWN, [&state](HWND window, WPARAM, LPARAM lParam) -> LRESULT {
        state.grabX = GET_X_LPARAM(lParam);
        state.dragging = true;
        SetCapture(window);
        return 0;
    });
    React(bar, WM_MOUSEMOVE, [&state](HWND window, WPARAM, LPARAM lParam) -> LRESULT {
        // Measured from the grab point and not from the last move, because the bar travels with
        // its host. Grabbed at 2, a move to 12 gives 10 and puts the host at 210; the next, to -3
        // in the moved bar, gives -5 and puts it at 205.
        const int delta = GET_X_LPARAM(lParam) - state.grabX;
        if (!state.dragging || delta == 0)
            return 0;
        HWND hostWindow = GetParent(window);
        RECT rect;
        GetWindowRect(hostWindow, &rect);
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its
        // parent's client area. The rectangle is mapped as two points, its top-left and
        // bottom-right corners.
        MapWindowPoints(nullptr, GetParent(hostWindow), reinterpret_cast<POINT*>(&rect), 2);
        MoveWindow(hostWindow, rect.left + delta, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        return 0;
    });
    React(bar, WM_LBUTTONUP, [&state](HWND, WPARAM, LPARAM) -> LRESULT {
        state.dragging = false;
        ReleaseCapture();
        return 0;
    });

    ClearMessages();
    Mouse(bar, QEvent::MouseButtonPress, QPoint(2, 50), Qt::LeftButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, QPoint(12, 50), Qt::NoButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, QPoint(-3, 50), Qt::NoButton, Qt::LeftButton);
    Mouse(bar, QEvent::MouseButtonRelease, QPoint(2, 50), Qt::LeftButton, Qt::NoButton);
    Mouse(bar, QEvent::MouseMove, QPoint(30, 50), Qt::NoButton, Qt::NoButton);

    POINT place{0, 0};
    // Maps the host's client origin into the top window, which gives its place there whatever the
    // position of the top window on screen.
    MapWindowPoints(host, top, &place, 1);
    EXPECT_EQ(place.x, 200 + 10 - 5) << "moved right by 10, then left by 5";
    EXPECT_EQ(GetCapture(), nullptr);
    const auto moves = MessagesOf(host, {WM_MOVE});
    // The two drag moves that changed the position give one WM_MOVE each; the release and the move
    // after it add none.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), 205);
    EXPECT_TRUE(MessagesOf(host, {WM_SIZE}).empty()) << "only moved";
}

} // namespace

namespace {

TEST_F(MouseInputTest, DisabledWindowGetsNoInputAndItsParentTakesTheMouse)
{
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // worked, so FALSE is the expected answer here.
    EXPECT_FALSE(EnableWindow(pane, FALSE)) << "it was enabled";
    EXPECT_FALSE(IsWindowEnabled(pane));
    const auto enable = MessagesOf(pane, {WM_ENABLE});
    ASSERT_EQ(enable.size(), 1u);
    EXPECT_EQ(enable[0].wParam, WPARAM(FALSE));
    EXPECT_TRUE(EnableWindow(pane, FALSE)) << "already disabled; no second message";
    EXPECT_EQ(MessagesOf(pane, {WM_ENABLE}).size(), 1u);

    ClearMessages();
    Click(pane, QPoint(10, 20));
    Wheel(pane, QPoint(10, 20), 120);
    Key(pane, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(
        MessagesOf(pane, {WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL, WM_KEYDOWN, WM_CHAR}).empty());
    const auto downs = MessagesOf(top, {WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 1u) << "the click goes to the window below";
    // The parent gets the point in its own client coordinates: the pane's offset (50, 40) plus
    // (10, 20) is (60, 60).
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 50 + 10);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 40 + 20);

    EXPECT_TRUE(EnableWindow(pane, TRUE)) << "it was disabled";
    ClearMessages();
    // The same click reaches the pane again, so disabling leaves no lasting effect on the routing.
    Click(pane, QPoint(10, 20));
    EXPECT_EQ(MessagesOf(pane, {WM_LBUTTONDOWN}).size(), 1u);
}

} // namespace
