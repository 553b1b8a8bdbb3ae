/*
 * Checks the drag in two layers: SplitterDrag alone, with callbacks that write a text log, and
 * then the whole bar with real windows, mouse messages and an event sink. The log makes the order
 * of the steps part of the expected result. The window test follows one drag from the press to the
 * host's new place.
 */
#include "chart/control/splitter/RuxSplitter.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/win/tests/HostWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::control {

namespace {

// Records the drag steps as text: "b5" BeforeMove proposing 5, "m3" the bar moved by 3, "a" AfterMove.
struct DragLog {
    std::string steps;
    LONG granted = -1; // what BeforeMove leaves; -1 keeps the proposal

    // The callbacks capture this log, so it must outlive the Moves it returns.
    SplitterDrag::Moves Moves()
    {
        return {[this](LONG& delta) {
                    steps += "b" + std::to_string(delta) + " ";
                    // Zero counts as a grant, which lets a row script a full veto.
                    if (granted >= 0)
                        delta = granted;
                },
                [this](LONG delta) { steps += "m" + std::to_string(delta) + " "; }, [this] { steps += "a "; }};
    }
};

TEST(SplitterDragTest, MovesFollowThePointerWithTheContainersVeto)
{
    struct Case {
        const char* name;
        bool press;
        int pressX;
        int moveX;
        LONG granted;
        const char* steps;
    };
    // In the vetoed row a press at 2 and a move to 0 propose -2; the grant of 0 skips the bar's
    // move, yet "a" still follows. With no distance at all the container is not even asked.
    const Case cases[] = {
        {"free move", true, 2, 7, -1, "b5 m5 a "},
        {"limited move", true, 2, 12, 3, "b10 m3 a "},
        {"vetoed move still reports AfterMove", true, 2, 0, 0, "b-2 a "},
        {"no movement, no event", true, 2, 2, -1, ""},
        {"move without a press", false, 0, 9, -1, ""},
    };
    for (const Case& row : cases) {
        SplitterDrag drag;
        DragLog log;
        log.granted = row.granted;
        if (row.press)
            drag.Press(row.pressX);
        drag.MoveTo(row.moveX, log.Moves());
        EXPECT_EQ(log.steps, row.steps) << row.name;
    }
}

TEST(SplitterDragTest, GrabPointStaysAndReleaseEndsTheDrag)
{
    SplitterDrag drag;
    DragLog log;
    drag.Press(1);
    drag.MoveTo(4, log.Moves());
    drag.MoveTo(4, log.Moves()); // the bar moved under the pointer: x 4 within it is now 3 further
    drag.Release();
    // x 8 is 7 away from the grab point, but after the release it adds nothing to the log.
    drag.MoveTo(8, log.Moves());
    EXPECT_EQ(log.steps, "b3 m3 a b3 m3 a ");
}

struct VetoingContainer : _ISplitterEventsHandler {
    LONG limit = 0;
    int afterMoves = 0;
    HRESULT BeforeMove(LONG* delta) override
    {
        // Caps moves to the right only; a negative distance passes unchanged.
        if (*delta > limit)
            *delta = limit;
        return S_OK;
    }
    HRESULT AfterMove() override
    {
        ++afterMoves;
        return S_OK;
    }
};

TEST(SplitterTest, DraggingMovesTheHostByWhatTheContainerGrants)
{
    HWND page = rux::win::testing::CreateHostWindow(400, 100);
    HWND host = rux::win::testing::CreateHostWindow(4, 100, page, 200);
    CComPtr<RuxSplitter> splitter = MakeComObject<RuxSplitter>();
    HWND bar = splitter->CreateSplitterWindow(host);
    ASSERT_NE(bar, nullptr);
    LONG handle = 0;
    EXPECT_EQ(splitter->get_Hwnd(&handle), S_OK);
    EXPECT_EQ(HandleFromLong<HWND>(handle), bar);

    VetoingContainer container;
    container.limit = 30;
    auto* sink = DispatchEventSink<_ISplitterEvents>::Create(container);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(splitter->FindConnectionPoint(uuidof<_ISplitterEvents>(), &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);

    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    // From 2 to 52 proposes 50, and the container cuts it to 30. SendMessageW returns once the
    // message is handled, so no message loop is needed.
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(52, 5));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(52, 5));
    RECT rect{};
    GetWindowRect(host, &rect);
    POINT origin{rect.left, rect.top};
    // The host's place is compared within the page: it began at 200 and 30 were granted, hence
    // 230.
    ScreenToClient(page, &origin);
    EXPECT_EQ(origin.x, 230);
    // One move gives one AfterMove; the button release adds none.
    EXPECT_EQ(container.afterMoves, 1);

    // The connection ends before the sink is disconnected and released, so no event can reach a
    // sink that is half taken down.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
    splitter.Release();
    DestroyWindow(page);
}

TEST(SplitterTest, BorderVisibleRoundTrip)
{
    CComPtr<RuxSplitter> splitter = MakeComObject<RuxSplitter>();
    // Starts as the opposite of the default, so the VARIANT_FALSE below must come from the getter.
    VARIANT_BOOL visible = VARIANT_TRUE;
    EXPECT_EQ(splitter->get_BorderVisible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    // No window exists in this test, so the setter stores the flag and skips the repaint.
    EXPECT_EQ(splitter->put_BorderVisible(VARIANT_TRUE), S_OK);
    EXPECT_EQ(splitter->get_BorderVisible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    EXPECT_EQ(splitter->get_BorderVisible(nullptr), E_POINTER);
}

} // namespace

} // namespace rux::control
