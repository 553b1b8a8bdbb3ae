// The month calendar's window on a fixed locale and a fixed today: where its
// days lie, clicks and their notifications, arrows, buttons, the drop list,
// day states drawn, and auto-sizing.

#include "controls/monthcalendar/MonthCalendarCtrl.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace rux::monthcalendar {
namespace {

using rux::win::testing::SendClick;
using rux::win::testing::SendMouse;

// Points at the running test's own list between SetUp and TearDown and is null otherwise, so a
// message reaching the parent outside a test is not recorded.
std::vector<UINT>* g_notifications = nullptr;

// A window procedure is a plain function and cannot reach the fixture, hence the global list. It
// keeps the code of every WM_NOTIFY in order of arrival, then passes all messages on to the
// default handling.
LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_notifications)
        g_notifications->push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A DATE counts days, with the time as its fraction, so adding 0.4 to the result means 09:36 on
// that day.
DATE Day(int year, int month, int day)
{
    return DateOf(year, month, day).value;
}

QPoint Centre(const RECT& rect)
{
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Gives each test a visible parent window that records notifications, and one calendar made
// through Make. A test that calls Make again replaces its calendar and invalidates the HWND it got
// before.
class MonthCalendarCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_notifications = &notifications;
        // A window class name can be registered once per process, while SetUp runs for each test.
        // The static keeps the first result, so later tests do not fail on a second registration.
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = ParentProcedure;
            windowClass.lpszClassName = L"RuxTest.CalendarParent";
            return RegisterClassW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        parent = CreateWindowExW(0, L"RuxTest.CalendarParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The calendar goes before the parent it was created in, and the list is detached last, so
        // that messages sent while both are destroyed still find a living vector.
        calendar.reset();
        DestroyWindow(parent);
        g_notifications = nullptr;
    }

    // Builds the calendar with today fixed at 18 June 2025, 09:36, so results do not depend on the
    // clock. The grid is set before SizeToContent because the size follows from the number of
    // blocks, and UpdateWindow paints at once instead of waiting for a message loop.
    HWND Make(DWORD style, int rows = 1, int columns = 1)
    {
        calendar =
            std::make_unique<MonthCalendarCtrl>(EnglishUnitedStatesProfile(), [] { return Day(2025, 6, 18) + 0.4; });
        HWND window = calendar->Create(parent, RECT{10, 10, 700, 600}, style | WS_VISIBLE, 10322);
        calendar->SetGrid(rows, columns);
        calendar->SizeToContent();
        UpdateWindow(window);
        return window;
    }

    // Reads the window's own surface rather than the screen. The mask drops the alpha byte and
    // leaves 0xRRGGBB, whereas a COLORREF is laid out as 0xBBGGRR.
    QRgb Pixel(HWND window, int x, int y)
    {
        return rux::win::FindWindowObject(window)->surface.image.pixel(x, y) & 0xFFFFFF;
    }

    HWND parent = nullptr;
    std::vector<UINT> notifications;
    std::unique_ptr<MonthCalendarCtrl> calendar;
};

TEST_F(MonthCalendarCtrlTest, ClicksOnDaysSelectAndNotify)
{
    HWND window = Make(0);
    EXPECT_EQ(calendar->Model().ShownMonth(), 6);
    const RECT first = calendar->DayRect(Day(2025, 6, 1));
    const RECT second = calendar->DayRect(Day(2025, 6, 2));
    ASSERT_LT(first.left, first.right);
    EXPECT_EQ(first.top, second.top) << "Sunday 1 and Monday 2 June share the first week";
    EXPECT_LT(first.left, second.left);
    // 7 June is the Saturday that ends the first row, so 8 June must lie in the row below.
    EXPECT_LT(calendar->DayRect(Day(2025, 6, 7)).top, calendar->DayRect(Day(2025, 6, 8)).top);

    SendClick(window, Centre(calendar->DayRect(Day(2025, 6, 12))));
    // The whole list is compared, so a second notification for the same click would fail here too.
    EXPECT_EQ(notifications, std::vector<UINT>{NM_CLICK});
    EXPECT_EQ(calendar->GetSelection().first.value, Day(2025, 6, 12));
    EXPECT_EQ(calendar->GetSelection().last.value, Day(2025, 6, 12));
    // The double click arrives without a press before it and must select the day by itself.
    SendMouse(window, QEvent::MouseButtonDblClick, Centre(calendar->DayRect(Day(2025, 6, 20))), Qt::LeftButton,
              Qt::LeftButton);
    EXPECT_EQ(notifications.back(), UINT(NM_DBLCLK));
    EXPECT_EQ(calendar->GetSelection().first.value, Day(2025, 6, 20));
    // The next month's days show in the last block and can be picked.
    notifications.clear();
    SendClick(window, Centre(calendar->DayRect(Day(2025, 7, 3))));
    EXPECT_EQ(calendar->GetSelection().first.value, Day(2025, 7, 3));
}

TEST_F(MonthCalendarCtrlTest, RangeModeDragsOverDays)
{
    HWND window = Make(MCS_RANGE);
    // The drag runs backwards, from the 16th to the 10th, to show that the selection is put in
    // order whatever the direction.
    const QPoint from = Centre(calendar->DayRect(Day(2025, 6, 16)));
    const QPoint to = Centre(calendar->DayRect(Day(2025, 6, 10)));
    SendMouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // For a move, Qt names no button as the cause but lists the left one as still held; that is
    // what makes this a drag.
    SendMouse(window, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(calendar->GetSelection().first.value, Day(2025, 6, 10));
    EXPECT_EQ(calendar->GetSelection().last.value, Day(2025, 6, 16));
    // The press, move and release of one drag add up to a single click notification.
    EXPECT_EQ(notifications, std::vector<UINT>{NM_CLICK});
}

TEST_F(MonthCalendarCtrlTest, ArrowsSitInTheOuterTopBlocksAndTurnWholePages)
{
    // Two rows of three blocks make a page of six months, the step used in all the expectations
    // below.
    HWND window = Make(0, 2, 3);
    const auto& m = calendar->Measured();
    const RECT back = calendar->BackArrowRect();
    const RECT forward = calendar->ForwardArrowRect();
    EXPECT_LT(back.right, m.blockWidth) << "in the top-left block";
    EXPECT_GT(forward.left, 2 * m.blockWidth) << "in the top-right block";
    EXPECT_LT(forward.bottom, m.blockHeight);
    SendClick(window, Centre(forward));
    // June 2025 plus six months is December 2025. The two steps back then go through June 2025 to
    // December 2024.
    EXPECT_EQ(calendar->Model().ShownMonth(), 12);
    SendClick(window, Centre(back));
    SendClick(window, Centre(back));
    EXPECT_EQ(calendar->Model().ShownMonth(), 12);
    EXPECT_EQ(calendar->Model().ShownYear(), 2024);
    // Paging with the arrows picks no day, so the parent hears nothing of it.
    EXPECT_TRUE(notifications.empty());
    // Turning pages forgets the cells of the months no longer shown.
    const DATE shown = Day(2024, 12, 10);
    // The day must have a cell before the page is turned, or the empty rectangle expected at the
    // end would prove nothing.
    ASSERT_LT(calendar->DayRect(shown).left, calendar->DayRect(shown).right);
    // Two pages are twelve months: December 2024 becomes December 2025, and 10 December 2024 lies
    // outside the six months then shown.
    calendar->PageForward(2);
    EXPECT_EQ(calendar->Model().ShownMonth(), 12);
    EXPECT_EQ(calendar->Model().ShownYear(), 2025);
    EXPECT_EQ(calendar->DayRect(shown).right, 0);
}

TEST_F(MonthCalendarCtrlTest, TodayAndNoneButtons)
{
    // The plain height is read before the second Make, which destroys this first window.
    HWND plain = Make(0);
    RECT plainRect{};
    GetClientRect(plain, &plainRect);
    HWND window = Make(MCS_TODAYBUTTON | MCS_NONEBUTTON);
    RECT withButtons{};
    GetClientRect(window, &withButtons);
    EXPECT_GT(withButtons.bottom, plainRect.bottom + 15) << "the button row is the text's height plus 15";

    // Starts far from today, with another day selected, so that the button has both the shown
    // month and the selection to change.
    calendar->SetShownMonth(1, 2020);
    calendar->SetDate(Day(2020, 1, 5), false);
    UpdateWindow(window);
    const QPoint today = Centre(calendar->TodayButtonRect());
    // Leaving and coming back before the release still counts.
    SendMouse(window, QEvent::MouseButtonPress, today, Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, today, Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, today, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(calendar->Model().ShownMonth(), 6);
    EXPECT_EQ(calendar->Model().ShownYear(), 2025);
    // The clock gives 18 June plus 0.4, yet the selection is the whole day without the time.
    EXPECT_EQ(calendar->GetSelection().first.value, Day(2025, 6, 18));
    EXPECT_EQ(notifications, std::vector<UINT>{NM_CLICK});
    // Released outside, the button does nothing.
    const QPoint none = Centre(calendar->NoneButtonRect());
    SendMouse(window, QEvent::MouseButtonPress, none, Qt::LeftButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    // The press on the button was given up outside it, so the day chosen with the other button is
    // still selected.
    EXPECT_TRUE(calendar->GetSelection().first.valid);
    SendClick(window, none);
    EXPECT_FALSE(calendar->GetSelection().first.valid);
    // One notification came from each completed click; the abandoned press sent none.
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(MonthCalendarCtrlTest, DropListPaintsInItsColoursAndTakesFontAndOwnerOnlyWithinBounds)
{
    HWND window = Make(0);
    // The list opens on the press and the button stays down for the whole test, because a release
    // would close the list.
    SendMouse(window, QEvent::MouseButtonPress, Centre(calendar->TitleRect(0)), Qt::LeftButton, Qt::LeftButton);
    MonthYearDropList* list = calendar->DropList();
    ASSERT_NE(list, nullptr);
    list->SetBackColor(RGB(0, 0, 255));
    list->SetTextColor(RGB(255, 255, 0));
    UpdateWindow(list->Window());
    RECT client{};
    GetClientRect(list->Window(), &client);
    // Left of the text: the first row on the background, the middle row (under the mouse) filled in the text colour.
    EXPECT_EQ(Pixel(list->Window(), 2, 1), 0x0000FFu);
    // The text colour RGB(255, 255, 0) reads back as 0xFFFF00, since Pixel gives red in the high
    // byte.
    EXPECT_EQ(Pixel(list->Window(), 2, client.bottom / 2), 0xFFFF00u);

    struct FontCase {
        std::wstring face;
        int points;
        bool taken;
    };
    // Sizes from 1 to 72 points are taken. 0 and 73 lie just outside, and an empty face name is
    // refused even with a good size.
    const FontCase fonts[] = {
        {L"Tahoma", 1, true}, {L"Tahoma", 72, true}, {L"Tahoma", 0, false}, {L"Tahoma", 73, false}, {L"", 10, false}};
    for (const FontCase& c : fonts) {
        // Going back to 9 points before each case makes a refused font visible: the size must
        // still be 9 afterwards.
        list->SetFont({L"Arial", 9});
        EXPECT_EQ(list->SetFont({c.face, c.points, true}), c.taken) << c.points;
        EXPECT_EQ(list->Font().points, c.taken ? c.points : 9) << c.points;
    }
    EXPECT_TRUE(list->SetOwnerCalendar(nullptr));
    EXPECT_TRUE(list->SetOwnerCalendar(window));
    EXPECT_EQ(list->OwnerCalendar(), window);
    // This handle belongs to no window. It must be refused and the former owner kept, while null
    // is accepted above.
    EXPECT_FALSE(list->SetOwnerCalendar(reinterpret_cast<HWND>(0x7FFF1234)));
    EXPECT_EQ(list->OwnerCalendar(), window);
    SendMouse(window, QEvent::MouseButtonRelease, Centre(calendar->TitleRect(0)), Qt::LeftButton, Qt::NoButton);
}

TEST_F(MonthCalendarCtrlTest, TitleOpensTheDropListAndAReleaseShowsItsChoice)
{
    // Two blocks side by side show March and April 2007. The test presses the second title to show
    // that the choice is counted from the clicked block and not from the first.
    HWND window = Make(0, 1, 2);
    calendar->SetShownMonth(3, 2007);
    const QPoint title = Centre(calendar->TitleRect(1));
    SendMouse(window, QEvent::MouseButtonPress, title, Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(calendar->DropList(), nullptr);
    EXPECT_EQ(calendar->DropList()->Model().ChosenMonth(), 4) << "the clicked block's month lies under the mouse";
    // Ten ticks with the mouse far below turn the list on by two months twice.
    RECT list{};
    GetWindowRect(calendar->DropList()->Window(), &list);
    POINT below{list.left + 5, list.bottom + 30};
    // The list's place is in screen coordinates, but the mouse messages go to the calendar window
    // and need its client coordinates.
    ScreenToClient(window, &below);
    // This move is itself the first of the ten ticks; the nine timer messages below make the rest.
    SendMouse(window, QEvent::MouseMove, QPoint(below.x, below.y), Qt::NoButton, Qt::LeftButton);
    for (int tick = 0; tick < 9; ++tick)
        SendMessageW(window, WM_TIMER, 1001, 0);
    // April plus two months twice is August, so the seven rows now run from May to November.
    EXPECT_EQ(calendar->DropList()->Model().CentreMonth(), 8);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(below.x, below.y), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(calendar->DropList(), nullptr);
    // The last row (November) was chosen for the second block: the first shows October.
    EXPECT_EQ(calendar->Model().ShownMonth(), 10);
    EXPECT_EQ(calendar->Model().ShownYear(), 2007);
}

TEST_F(MonthCalendarCtrlTest, DayStatesShadeMarkAndMeetTheSelection)
{
    HWND window = Make(MCS_NOTODAYFRAME);
    calendar->SetDayStateCallback([](const CalendarDate& date) -> int {
        SYSTEMTIME time{};
        VariantTimeToSystemTime(date.value, &time);
        // The throw checks that a failing callback does not stop the painting of the calendar.
        if (time.wDay == 13)
            throw 1;
        return time.wDay == 10 ? 1 : time.wDay == 11 ? 2 : time.wDay == 12 ? 3 : 0;
    });
    // The selection is set on the model, behind the window's back, so the window has to be
    // invalidated before it draws the new state.
    calendar->Model().SetSelection({Day(2025, 6, 11), true}, {Day(2025, 6, 13), true});
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    struct Case {
        int day;
        QRgb face;
    };
    // Days 11 to 13 are selected, 9 and 10 are not. State 2 keeps its own grey on the selected
    // 11th, while the 12th with state 3 shows the button face of a selected day.
    const Case cases[] = {
        {9, qRgb(255, 255, 255)},
        {10, qRgb(190, 190, 190)},
        {11, qRgb(150, 150, 150)},
        {12, QRgb(0)}, // the button face, below
        {13, QRgb(0)}, // a throwing callback counts as plain, selected
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const Case& row : cases) {
        const RECT rect = calendar->DayRect(Day(2025, 6, row.day));
        // A face of 0 in the table stands for the button face, which depends on the system colours
        // and is known only at run time. Its parts are swapped from COLORREF order into QRgb
        // order.
        const QRgb expected = row.face ? row.face : qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
        // One pixel inside the cell's top-left corner shows the background and not the digits.
        EXPECT_EQ(Pixel(window, rect.left + 1, rect.top + 1), expected & 0xFFFFFF) << row.day;
    }
}

TEST_F(MonthCalendarCtrlTest, AutoSizeShrinksTheFontsToTheLimitButNotBelowTheSmallest)
{
    Make(0);
    calendar->SetMaxSize(SIZE{-2, -2});
    calendar->AutoSize();
    const int start = calendar->DayFontPoints();
    EXPECT_GE(start, 7);
    // No calendar fits in 10 x 10 pixels, so the font shrinks until it meets the lower bound, 5
    // points unless another is set.
    calendar->SetMaxSize(SIZE{10, 10});
    calendar->AutoSize();
    EXPECT_EQ(calendar->DayFontPoints(), 5);
    calendar->SetMinFontSize(6);
    calendar->AutoSize();
    // The font grows back from 5 to 6 points, so a raised minimum also applies to a font that is
    // already smaller.
    EXPECT_EQ(calendar->DayFontPoints(), 6);
}

} // namespace
} // namespace rux::monthcalendar
