// The completion list window: filtering, its height, moving through it, its
// size grip and what closes it. The window is real, under the offscreen platform.

#include "addins/taskscope/edit/DropListWnd.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

namespace rux::taskscope::tests {

namespace {

using Names = std::vector<std::wstring>;

// Each test starts with a visible frame, a child window in it acting as the owner, and a list
// created on that owner. A test fills AllItems, mostly through Offer, calls ShowMatches with a
// word, then reads back the shown names, the window's rectangle or the selection. Mouse, key and
// timer messages go straight to the list's window with SendMessageW, which returns once they are
// handled, so no message loop is needed.
class DropListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window class name can be registered once per process, so the static runs this for the
        // first test and keeps the result for the later ones.
        static const bool registered = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = DefWindowProcW;
            description.lpszClassName = L"RuxTaskscopeTest.ListOwner";
            return RegisterClassW(&description) != 0;
        }();
        ASSERT_TRUE(registered);
        frame = CreateWindowExW(0, L"RuxTaskscopeTest.ListOwner", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        // Being a child of the frame, the owner moves on the screen whenever the frame does; the
        // test of what closes the list relies on this.
        owner = CreateWindowExW(0, L"RuxTaskscopeTest.ListOwner", L"", WS_CHILD | WS_VISIBLE, 10, 20, 200, 18, frame,
                                nullptr, nullptr, nullptr);
        list.pause = [](int) {};
        ASSERT_TRUE(list.Create(owner));
    }
    void TearDown() override
    {
        // The list goes first, while its owner still exists; destroying the frame then destroys
        // the child owner too.
        list.Destroy();
        DestroyWindow(frame);
    }

    void Offer(const Names& names)
    {
        list.AllItems() = names;
        SortItems(list.AllItems());
    }
    RECT WindowRect() const
    {
        RECT rect{};
        GetWindowRect(list.Handle(), &rect);
        return rect;
    }
    bool ScrollBarShown() const { return (GetWindowLongPtrW(list.Handle(), GWL_STYLE) & WS_VSCROLL) != 0; }

    HWND frame = nullptr;
    HWND owner = nullptr;
    DropListWnd list;
};

// Counts from 1: a stem of "N" and 20 give N1 to N20. Tests compare positions in ShownItems rather
// than these numbers, as sorted text need not put N10 after N9.
Names Numbered(const wchar_t* stem, int count)
{
    Names names;
    for (int at = 1; at <= count; ++at)
        names.push_back(stem + std::to_wstring(at));
    return names;
}

TEST_F(DropListTest, OffersTheNamesBeginningWithTheWordWithoutRegardToCaseSorted)
{
    const Names names{L"Drill", L"crane", L"drafting", L"Crane arm", L"DRILL BIT", L"Mixer"};
    // The second round leaves the names unsorted, so the order has to come from ShowMatches:
    // Drill, drafting, DRILL BIT go in and drafting, Drill, DRILL BIT are shown.
    for (bool sorted : {true, false}) {
        list.AllItems() = names;
        if (sorted)
            SortItems(list.AllItems());
        EXPECT_EQ(list.ShowMatches(-1, L"dr", false), 1);
        EXPECT_EQ(list.ShownItems(), (Names{L"drafting", L"Drill", L"DRILL BIT"})) << sorted;
        EXPECT_TRUE(list.Visible());
        EXPECT_EQ(list.ShowMatches(-1, L"CRANE", false), 1);
        EXPECT_EQ(list.ShownItems(), (Names{L"crane", L"Crane arm"})) << sorted;
    }
    EXPECT_EQ(list.ShowMatches(-1, L"", false), -1);
    EXPECT_FALSE(list.Visible()) << "an empty word hides the list";
    // The result is 1 here as it is with matches, so it does not tell whether the list is shown;
    // Visible does.
    EXPECT_EQ(list.ShowMatches(-1, L"q", false), 1);
    EXPECT_FALSE(list.Visible()) << "no match hides the list";
    // "d" has three matches among these names, so the -1 comes from the first argument.
    EXPECT_EQ(list.ShowMatches(99, L"d", false), -1);
}

TEST_F(DropListTest, EightMatchesShowWholeAndNineShowEightRowsWithAScrollBar)
{
    Offer(Numbered(L"Name", 9));
    list.ShowMatches(-1, L"Name", false);
    const int rows = list.ItemHeight();
    RECT rect = WindowRect();
    // The window is two pixels taller than its rows: with rows of 16 pixels, nine names and eight
    // names both give 130, and three give 50.
    EXPECT_EQ(rect.bottom - rect.top, 8 * rows + 2);
    EXPECT_TRUE(ScrollBarShown());
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    EXPECT_EQ(rect.left, ownerRect.left);
    EXPECT_EQ(rect.top, ownerRect.bottom) << "the list drops right under its owner";
    EXPECT_EQ(rect.right - rect.left, ownerRect.right - ownerRect.left);

    Offer(Numbered(L"Name", 8));
    list.ShowMatches(-1, L"Name", false);
    rect = WindowRect();
    EXPECT_EQ(rect.bottom - rect.top, 8 * rows + 2);
    EXPECT_FALSE(ScrollBarShown());
    Offer(Numbered(L"Name", 3));
    list.ShowMatches(-1, L"Name", false);
    rect = WindowRect();
    EXPECT_EQ(rect.bottom - rect.top, 3 * rows + 2);
}

TEST_F(DropListTest, NavigationWrapsAndOnlyShownItemsCanBeSelected)
{
    Offer(Numbered(L"N", 20));
    list.ShowMatches(-1, L"N", false);
    const Names& shown = list.ShownItems();
    EXPECT_EQ(list.GetSelectedText(), shown.front()) << "no selection reads as the first item";
    // With nothing selected, Up goes to the last item, and Down from there wraps to the first.
    EXPECT_EQ(list.Navigate(VK_UP), shown.back());
    // The last item sits at the bottom of the page: with 8 rows to a page the top index is 12.
    EXPECT_EQ(list.TopIndex(), 20 - list.PageSize()) << "the selection is scrolled into view";
    EXPECT_EQ(list.Navigate(VK_DOWN), shown.front());
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_EQ(list.Navigate(VK_NEXT), shown[static_cast<std::size_t>(list.PageSize())]);
    EXPECT_EQ(list.Navigate(VK_PRIOR), shown.front());
    EXPECT_EQ(list.Navigate(VK_END), shown.back());
    EXPECT_EQ(list.Navigate(VK_HOME), shown.front());
    EXPECT_EQ(list.Navigate(VK_LEFT), shown.front()) << "other keys keep the selection";

    // Valid indexes run from 0 to 19. A refused index leaves the selection alone, and -1, though
    // Selection reports it for none, cannot be passed to clear it.
    EXPECT_FALSE(list.SelectItem(20)) << "one past the last item";
    EXPECT_FALSE(list.SelectItem(-2));
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_TRUE(list.SelectItem(19));
    EXPECT_EQ(list.Selection(), 19);
    EXPECT_FALSE(list.SelectItem(-1));
    EXPECT_EQ(list.Selection(), 19);

    // "N1" keeps 11 of the 20 names, N1 and N10 to N19, so index 19 would be past the end.
    list.ShowMatches(-1, L"N1", false);
    EXPECT_EQ(list.Selection(), -1) << "another set of matches drops the selection";
}

TEST_F(DropListTest, TheSizeTheUserGivesWithTheGripIsKept)
{
    Offer(Numbered(L"Name", 4));
    list.ShowMatches(-1, L"Name", false);
    const RECT before = WindowRect();
    RECT client{};
    GetClientRect(list.Handle(), &client);
    // Two pixels inside the bottom right corner of the client area, where the press takes hold of
    // the grip.
    const int x = client.right - 2;
    const int y = client.bottom - 2;
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // The distance from the press is what the window grows by: 60 wider and 50 higher.
    SendMessageW(list.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 60, y + 50));
    SendMessageW(list.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x + 60, y + 50));
    const RECT grown = WindowRect();
    EXPECT_EQ(grown.right - grown.left, before.right - before.left + 60);
    EXPECT_EQ(grown.bottom - grown.top, before.bottom - before.top + 50);
    EXPECT_EQ(list.SizeRect().right - list.SizeRect().left, grown.right - grown.left);

    // One name matches now, so a height worked out from the rows would shrink the window to a
    // single row.
    list.ShowMatches(-1, L"Name1", false);
    const RECT again = WindowRect();
    EXPECT_EQ(again.right - again.left, grown.right - grown.left);
    EXPECT_EQ(again.bottom - again.top, grown.bottom - grown.top);
}

TEST_F(DropListTest, MovingTheSheetSwitchingAwayEscapeAndTheRightButtonCloseTheList)
{
    Offer({L"Crane", L"Drill"});
    // Shows the list afresh for each action, and returns false if it did not appear, so a list
    // that was hidden already cannot pass as closed by the action.
    const auto shownThenHiddenBy = [&](const std::function<void()>& act) {
        list.ShowMatches(-1, L"Drill", false);
        if (!list.Visible())
            return false;
        act();
        return !list.Visible();
    };
    EXPECT_TRUE(shownThenHiddenBy([&] {
        SendMessageW(list.Handle(), WM_TIMER, 10, 0);
        ASSERT_TRUE(list.Visible()) << "the watch alone closes nothing";
        MoveWindow(frame, 150, 120, 400, 300, TRUE);
        // The first tick found the owner where it was; this one finds it moved by 50 and 20 along
        // with the frame, and hides the list.
        SendMessageW(list.Handle(), WM_TIMER, 10, 0);
    }));
    EXPECT_TRUE(shownThenHiddenBy([&] { SendMessageW(list.Handle(), WM_ACTIVATEAPP, FALSE, 0); }));
    EXPECT_TRUE(shownThenHiddenBy([&] { SendMessageW(list.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }));
    EXPECT_TRUE(shownThenHiddenBy([&] { SendMessageW(list.Handle(), WM_RBUTTONDOWN, 0, 0); }));
    EXPECT_TRUE(shownThenHiddenBy([&] {
        SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
        EXPECT_EQ(list.Selection(), -1) << "hiding drops the selection";
    }));
}

TEST_F(DropListTest, TheOwnerKeepsTheKeyboard)
{
    SetFocus(owner);
    // The list hands the focus back during this call, so GetFocus can be checked at once.
    SetFocus(list.Handle());
    EXPECT_EQ(GetFocus(), owner);
}

} // namespace

} // namespace rux::taskscope::tests
