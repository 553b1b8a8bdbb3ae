// Scroll bars: the clamping of SetScrollInfo, their place in the window, and
// the user's scrolling reported as messages.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/win/windows/ScrollBarApi.h"
#include "platform/win/windows/ScrollBarState.h"
#include "platform/win/windows/Window.h"

#include <QScrollBar>

using namespace rux::win;
using namespace rux::win::test;

namespace {

// The highest position is max - page + 1, or max when the page is 0. For 0 to 100 with a page of
// 10 that is 91, so 95 becomes 91. A page is cut to the number of positions: 50 in 0 to 9 becomes
// 10, which leaves 0 as the only position and nothing to scroll. An inverted range such as 5 to 2
// settles on its minimum. The whole int range has 4294967296 positions, more than 32 bits can
// count, so it tests the arithmetic for overflow.
TEST(ScrollBarStateTest, PageAndPositionAreKeptInsideTheRange)
{
    struct Case {
        const char* what;
        int min, max;
        unsigned page;
        int pos;
        unsigned expectedPage;
        int expectedPos;
        bool scrollable;
    };
    const Case cases[] = {
        {"inside", 0, 100, 10, 50, 10, 50, true},
        {"position past the last page", 0, 100, 10, 95, 10, 91, true},
        {"position below the minimum", 10, 100, 0, -5, 0, 10, true},
        {"page larger than the range", 0, 9, 50, 3, 10, 0, false},
        {"page exactly the range", 0, 9, 10, 3, 10, 0, false},
        {"page one less than the range", 0, 9, 9, 3, 9, 1, true},
        {"empty range", 0, 0, 0, 7, 0, 0, false},
        {"maximum below minimum", 5, 2, 0, 7, 0, 5, false},
        {"page 0 scrolls to the maximum", 0, 66, 0, 200, 0, 66, true},
        {"whole int range", INT_MIN, INT_MAX, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        ScrollBarState state;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = c.min;
        info.nMax = c.max;
        info.nPage = c.page;
        info.nPos = c.pos;
        // Apply returns the position after clamping, and Fill must then read back the same one.
        EXPECT_EQ(state.Apply(info), c.expectedPos) << c.what;
        SCROLLINFO read;
        read.fMask = SIF_ALL;
        state.Fill(read);
        EXPECT_EQ(read.nPage, c.expectedPage) << c.what;
        EXPECT_EQ(read.nPos, c.expectedPos) << c.what;
        EXPECT_EQ(state.HasSomethingToScroll(), c.scrollable) << c.what;
    }
}

TEST(ScrollBarStateTest, ANewRangeClampsTheKeptPosition)
{
    ScrollBarState state;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = 500;
    info.nPos = 400;
    state.Apply(info);
    // The mask now names the range alone, so the 400 still in nPos is ignored. It is the stored
    // 400 that is clamped to 100, and the page of 20 then lowers it to 100 - 20 + 1 = 81.
    info.fMask = SIF_RANGE;
    info.nMax = 100;
    EXPECT_EQ(state.Apply(info), 100);
    info.fMask = SIF_PAGE;
    info.nPage = 20;
    EXPECT_EQ(state.Apply(info), 81);
}

class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(0, 0, 400, 300));
    }

    static void SetRange(HWND window, int bar, int max, unsigned page, int pos)
    {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = max;
        info.nPage = page;
        info.nPos = pos;
        SetScrollInfo(window, bar, &info, TRUE);
    }

    // The window must exist, as the lookup is not checked. The result is null while that bar has
    // no widget, so callers test it where that matters.
    static QScrollBar* BarOf(HWND window, bool vertical)
    {
        auto object = FindWindowObject(window);
        return vertical ? object->vertical.widget.data() : object->horizontal.widget.data();
    }

    static int Position(HWND window, int bar)
    {
        SCROLLINFO info;
        info.fMask = SIF_POS | SIF_TRACKPOS;
        GetScrollInfo(window, bar, &info);
        return info.nPos;
    }

    HWND top = nullptr;
};

TEST_F(ScrollBarTest, ScrollBarsComeAndGoWithSomethingToScrollAndNarrowTheClientArea)
{
    HWND tree =
        CreateChild(top, QRect(0, 0, 200, 100), WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, WS_EX_LEFTSCROLLBAR);
    // Taken from the system metrics so that the expected sizes follow the bar's real thickness.
    // One value serves both bars.
    const int extent = GetSystemMetrics(SM_CXVSCROLL);
    RECT client;
    GetClientRect(tree, &client);
    EXPECT_EQ(client.right, 200 - extent) << "both bars shown from creation";
    EXPECT_EQ(client.bottom, 100 - extent);
    POINT origin{0, 0};
    MapWindowPoints(tree, top, &origin, 1);
    EXPECT_EQ(origin.x, extent) << "the vertical bar is on the left";

    ClearMessages();
    // A range of 0 to 0 has a single position. The bar goes, its style bit with it, and the client
    // area grows back to the full height of 100 with one WM_SIZE.
    SetRange(tree, SB_HORZ, 0, 0, 0);
    GetClientRect(tree, &client);
    EXPECT_EQ(client.bottom, 100) << "nothing to scroll: the horizontal bar goes";
    EXPECT_FALSE(GetWindowLongPtrW(tree, GWL_STYLE) & WS_HSCROLL);
    const auto sizes = MessagesOf(tree, {WM_SIZE});
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 100);

    SetRange(tree, SB_HORZ, 500, 0, 30);
    EXPECT_TRUE(GetWindowLongPtrW(tree, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(Position(tree, SB_HORZ), 30);

    SCROLLINFO keepShown;
    // SIF_DISABLENOSCROLL changes what an empty range does: the bar stays in place, disabled,
    // where the horizontal one above was removed.
    keepShown.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
    keepShown.nMax = 0;
    SetScrollInfo(tree, SB_VERT, &keepShown, TRUE);
    EXPECT_TRUE(GetWindowLongPtrW(tree, GWL_STYLE) & WS_VSCROLL) << "kept shown, disabled";
    EXPECT_FALSE(BarOf(tree, true)->isEnabled());
}

TEST_F(ScrollBarTest, UserScrollingIsReportedAndTheThumbStaysWhereTheWindowPutsIt)
{
    HWND pane = CreateChild(top, QRect(0, 0, 300, 100), WS_CHILD | WS_VISIBLE | WS_HSCROLL);
    // With a page of 100 the highest position is 901, so the 600 and 720 used below are never
    // clamped.
    SetRange(pane, SB_HORZ, 1000, 100, 500);
    QScrollBar* bar = BarOf(pane, false);
    ASSERT_NE(bar, nullptr);
    ClearMessages();

    // Acts like a click on the bar's arrow. Nothing answers the message yet, so the bar must
    // return to 500 on its own.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    auto scrolls = MessagesOf(pane, {WM_HSCROLL});
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINERIGHT);
    EXPECT_EQ(bar->value(), 500) << "the window did not move the position";

    // Only a page step moves the position. The drag below is left unanswered on purpose, so that
    // the thumb has somewhere to go back to.
    React(pane, WM_HSCROLL, [](HWND window, WPARAM wParam, LPARAM) -> LRESULT {
        if (LOWORD(wParam) == SB_PAGERIGHT) {
            SCROLLINFO info;
            info.fMask = SIF_POS;
            info.nPos = 600;
            SetScrollInfo(window, SB_HORZ, &info, TRUE);
        }
        return 0;
    });
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 600);

    ClearMessages();
    // Holding the slider down and then moving it imitates a drag. During it nTrackPos follows the
    // thumb to 720 while nPos stays at the window's 600.
    bar->setSliderDown(true);
    bar->setSliderPosition(720);
    scrolls = MessagesOf(pane, {WM_HSCROLL});
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(scrolls[0].wParam), 720);
    SCROLLINFO track;
    track.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(pane, SB_HORZ, &track);
    EXPECT_EQ(track.nTrackPos, 720);
    EXPECT_EQ(track.nPos, 600);
    // Letting go sends the final position and then the end of scrolling. The messages were not
    // cleared since the drag began, so SB_THUMBTRACK still leads the list.
    bar->setSliderDown(false);
    std::vector<WORD> codes;
    for (const RecordedMessage& message : MessagesOf(pane, {WM_HSCROLL}))
        codes.push_back(LOWORD(message.wParam));
    EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 600) << "the thumb goes back to the window's position";
}

} // namespace
