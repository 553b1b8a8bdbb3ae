// Messages sent and posted, timers, and text through messages.

#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/tests/WindowTestSupport.h"

#include <cstdint>

using namespace rux::win::test;

namespace {

// Drives real windows through the Win32 message calls and checks the list of messages the fixture
// recorded. React puts a handler on one window for one message, while Messages and MessageIds
// filter the record by message number and keep its order. Posted messages and timers need the
// event loop or a stepped clock before they show up, but sent messages are there as soon as the
// call returns. Tests that count messages call ClearMessages once their windows exist.
constexpr UINT WM_PANE_TRACK = 0x1111;

class MessagingTest : public WindowTest {};

TEST_F(MessagingTest, SendMessageRunsTheProcedureAtOnceWithPointerArguments)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    HWND pane = CreateChild(top, QRect(0, 0, 100, 100));
    // The handler writes its answer through the pointer, as the track message's receivers do.
    React(pane, WM_PANE_TRACK, [](HWND, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (auto* result = reinterpret_cast<std::int32_t*>(wParam))
            *result = std::int32_t(lParam) + 1;
        return 7;
    });
    std::int32_t answer = 0;
    // The handler captures nothing, so the address of the local travels in wParam and the number
    // in lParam: 41 + 1 gives 42. A stack address is valid here because the send finishes before
    // the local goes out of scope.
    EXPECT_EQ(SendMessageW(pane, WM_PANE_TRACK, reinterpret_cast<WPARAM>(&answer), 41), 7);
    EXPECT_EQ(answer, 42) << "written before SendMessageW returned";
    EXPECT_EQ(SendMessageW(pane, WM_PANE_TRACK, 0, 0), 7) << "a null pointer is the receiver's business";
}

TEST_F(MessagingTest, PostedMessagesArriveLaterInOrderAndNotAfterDestruction)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    HWND doomed = CreateChild(top, QRect(0, 0, 10, 10));
    ClearMessages();
    EXPECT_TRUE(PostMessageW(top, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessageW(doomed, WM_USER + 2, 0, 0));
    EXPECT_TRUE(PostMessageW(top, WM_USER + 3, 3, 0));
    EXPECT_TRUE(MessageIds({WM_USER + 1, WM_USER + 2, WM_USER + 3}).empty()) << "nothing arrives before the loop runs";
    // Message WM_USER + 2 is still queued for this window, so destroying it must drop that
    // message; only 1 and 3 remain, in posting order.
    DestroyWindow(doomed);
    EXPECT_FALSE(PostMessageW(doomed, WM_USER + 4, 0, 0));
    ProcessEvents();
    EXPECT_EQ(MessageIds({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}),
              (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
}

TEST_F(MessagingTest, SubclassedProcedureSeesMessagesFirstAndPassesThemOn)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    // Static because a lambda has to be captureless to convert to a WNDPROC. The counter is reset
    // by hand since statics outlive one run of the test.
    static WNDPROC original = nullptr;
    static int seen = 0;
    seen = 0;
    WNDPROC subclass = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER)
            ++seen;
        return CallWindowProcW(original, window, message, wParam, lParam);
    };
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    ASSERT_NE(original, nullptr);
    ClearMessages();
    SendMessageW(top, WM_USER, 0, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(MessageIds({WM_USER}).size(), 1u) << "the original procedure still gets the message";
    // Takes the lambda out again so that the window's teardown runs through its own procedure.
    SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
}

TEST_F(MessagingTest, TimersSendTimerMessagesOnTheEventLoop)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    EXPECT_EQ(SetTimer(top, 5, 10, nullptr), 5u);
    ASSERT_TRUE(rux::win::testing::ProcessEventsUntil([&] { return !Messages({WM_TIMER}).empty(); }));
    EXPECT_TRUE(KillTimer(top, 5));
}

TEST_F(MessagingTest, TimersSendTimerMessagesUntilKilledOrTheWindowGoes)
{
    rux::win::testing::ManualTimers clock;
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    HWND child = CreateChild(top, QRect(0, 0, 10, 10));
    EXPECT_EQ(SetTimer(top, 5, 10, nullptr), 5u);
    EXPECT_EQ(SetTimer(child, 6, 25, nullptr), 6u);
    clock.Advance(9);
    EXPECT_TRUE(Messages({WM_TIMER}).empty()) << "not due yet";
    // The clock now stands at 49: timer 5 was due at 10, 20, 30 and 40, timer 6 at 25, and both
    // come next at 50.
    clock.Advance(40);
    std::vector<std::pair<HWND, WPARAM>> fired;
    for (const RecordedMessage& message : Messages({WM_TIMER}))
        fired.emplace_back(message.window, message.wParam);
    const std::vector<std::pair<HWND, WPARAM>> expected{{top, 5}, {top, 5}, {child, 6}, {top, 5}, {top, 5}};
    EXPECT_EQ(fired, expected) << "at 10, 20, 25, 30 and 40: every 10 and every 25, in time order";
    EXPECT_TRUE(KillTimer(top, 5));
    EXPECT_FALSE(KillTimer(top, 5));
    // Timer 6 is never killed by hand; it has to end with its window.
    DestroyWindow(child);
    ClearMessages();
    clock.Advance(1000);
    EXPECT_TRUE(Messages({WM_TIMER}).empty());
}

TEST_F(MessagingTest, WindowTextGoesThroughTheMessagesAndIsCutToTheBuffer)
{
    HWND top = CreateTopLevel(QRect(0, 0, 100, 100));
    EXPECT_TRUE(SetWindowTextW(top, L"Gantt chart"));
    EXPECT_EQ(GetWindowTextLengthW(top), 11);
    wchar_t small[6];
    // Six characters of room hold five of the eleven and the terminator, and the count returned
    // leaves the terminator out.
    EXPECT_EQ(GetWindowTextW(top, small, 6), 5);
    EXPECT_EQ(std::wstring(small), L"Gantt");
    EXPECT_EQ(MessageIds({WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}),
              (std::vector<UINT>{WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}));
}

} // namespace
