// The standard controls: owner-drawn statics, the subclassed edit box, the
// tab control and the tracking tooltip.

#include "platform/win/tests/WindowTestSupport.h"

#include "platform/base/ModuleInstance.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TabMoves.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <string>

using namespace rux::win::test;

namespace {

// Reads through a 128-character buffer, so a longer text comes back cut to 127 characters. The
// buffer starts zeroed, which makes an empty text or a failed read come back as an empty string.
std::wstring TextOf(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

class StandardControlsTest : public WindowTest {
protected:
    // Makes a fresh top-level window for each test. Controls made with Control become its
    // children, so their notifications arrive at top, where tests answer them with React and read
    // them back with MessagesOf.
    void SetUp() override
    {
        WindowTest::SetUp();
        top = CreateTopLevel(QRect(0, 0, 400, 300));
    }

    // The id travels in the menu argument, which for a child window is its control id. That number
    // comes back in WM_DRAWITEM, WM_COMMAND and WM_NOTIFY. Needs top, so it works only after
    // SetUp.
    HWND Control(const wchar_t* cls, DWORD style, int id, const QRect& rect, const wchar_t* text = L"")
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, rect.x(), rect.y(), rect.width(),
                               rect.height(), top, HandleFromNumber<HMENU>(std::uint32_t(id)), nullptr, nullptr);
    }

    HWND top = nullptr;
};

// Grabbing the control's widget makes it paint, which sends WM_DRAWITEM to the parent. The
// parent's answer fills the rectangle with green, and the test then checks both the request and
// the resulting pixels.
TEST_F(StandardControlsTest, OwnerDrawnStaticIsDrawnByItsParent)
{
    HWND title = Control(WC_STATICW, SS_OWNERDRAW, 7, QRect(10, 10, 120, 20));
    ASSERT_NE(title, nullptr);
    DRAWITEMSTRUCT seen;
    React(top, WM_DRAWITEM, [&seen](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Copied, because lParam points at data that is good only while the message is handled,
        // and the checks run later.
        seen = *item;
        // A COLORREF keeps red in the low byte and QRgb keeps blue there. Pure green sits in the
        // middle byte of both, so it compares equal to qRgb(0, 255, 0).
        HBRUSH brush = CreateSolidBrush(0x00FF00);
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    });
    const QImage shown = ClientWidget(title)->grab().toImage();
    const auto draws = MessagesOf(top, {WM_DRAWITEM});
    // One grab must give one request; a second paint would show up here as a second WM_DRAWITEM.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].wParam, WPARAM(7));
    EXPECT_EQ(seen.CtlType, ODT_STATIC);
    EXPECT_EQ(seen.CtlID, 7u);
    EXPECT_EQ(seen.hwndItem, title);
    EXPECT_EQ(seen.rcItem.right, 120);
    EXPECT_EQ(seen.rcItem.bottom, 20);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    // Right and bottom of rcItem are exclusive, so (119, 19) is the last pixel inside 120 x 20.
    EXPECT_EQ(shown.pixel(119, 19) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF) << "the whole client rectangle";
}

// Messages and Qt key events both have to pass through the replaced window procedure and still
// edit the text exactly once.
TEST_F(StandardControlsTest, SubclassedEditSeesKeysFirstAndTypingReplacesTheSelection)
{
    HWND edit = Control(WC_EDITW, WS_BORDER | ES_AUTOHSCROLL, 2232, QRect(0, 0, 200, 20));
    ASSERT_NE(edit, nullptr);
    wchar_t className[16] = {};
    GetClassNameW(edit, className, 16);
    EXPECT_EQ(std::wstring(className), L"Edit");

    // As the rename box does: Return, Escape and F2 go on to the parent with lParam -1.
    static WNDPROC editProcedure = nullptr;
    // Only a lambda without captures converts to a WNDPROC, which is why the earlier procedure is
    // kept in a static.
    WNDPROC renameProcedure = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F2))
            SendMessageW(GetParent(window), WM_KEYDOWN, wParam, -1);
        // Forwarded keys go on to the earlier procedure too; without this call the box would no
        // longer edit, or even answer for its text.
        return CallWindowProcW(editProcedure, window, message, wParam, lParam);
    };
    // SetWindowLongPtrW returns the procedure it replaces. It has to be stored before the next
    // message reaches the box, since the new procedure calls through it.
    editProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(renameProcedure)));

    SetWindowTextW(edit, L"Design\r\nphase");
    EXPECT_EQ(TextOf(edit), L"Design\r\nphase");
    // From 0 to -1 selects the whole text, so the character that follows replaces all 13
    // characters, the line break included.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, 'B', 0);
    EXPECT_EQ(TextOf(edit), L"B") << "a character replaces the selected text";
    // The text runs from "B" to "Bu", back to "B" and on to "Bi". A key handled both as key-down
    // and as character would double a letter or delete one too many.
    Key(edit, QEvent::KeyPress, Qt::Key_U, Qt::NoModifier, "u");
    Key(edit, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
    Key(edit, QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, "i");
    EXPECT_EQ(TextOf(edit), L"Bi") << "typing edits once, Backspace included";
    // Home puts the caret before the "B"; had it stayed at the end, the result would be "Bix".
    Key(edit, QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    Key(edit, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(TextOf(edit), L"xBi") << "keys move the caret";

    // Drops what was recorded so far, so that the count below holds only what Return sends.
    ClearMessages();
    Key(edit, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    const auto forwarded = MessagesOf(top, {WM_KEYDOWN});
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0].wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(forwarded[0].lParam, -1);
    EXPECT_EQ(TextOf(edit), L"xBi") << "Return adds nothing to a single line";
}

TEST_F(StandardControlsTest, EditTellsItsParentOfChanges)
{
    HWND edit = Control(WC_EDITW, 0, 5, QRect(0, 0, 100, 20));
    // Drops whatever creating the box recorded, so that the one WM_COMMAND comes from
    // SetWindowTextW.
    ClearMessages();
    SetWindowTextW(edit, L"abc");
    const auto commands = MessagesOf(top, {WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    // The low word of wParam is the control id, the high word the notification code, and lParam
    // the handle of the box.
    EXPECT_EQ(LOWORD(commands[0].wParam), 5);
    EXPECT_EQ(HIWORD(commands[0].wParam), EN_CHANGE);
    EXPECT_EQ(commands[0].lParam, LPARAM(HandleNumber(edit)));
    DWORD start = 0;
    DWORD end = 0;
    // The end is exclusive: 1 to 2 selects just the "b" of "abc". EM_GETSEL writes both ends
    // through the pointers it is given.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 2u);
}

// Goes through the four ways a tab change can come about: a click the parent allows, a click it
// refuses, a message, and the wheel. Only the clicks may send notifications.
TEST_F(StandardControlsTest, TabControlReportsTheUsersChoiceAndMayRefuseIt)
{
    HWND tabs = Control(WC_TABCONTROLW, WS_CLIPCHILDREN | TCS_FOCUSNEVER | TCS_MULTILINE | TCS_VERTICAL, 1,
                        QRect(0, 0, 100, 400));
    ASSERT_NE(tabs, nullptr);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 2);
    // The page tabs' own pictures: two cells, tasks and resources.
    HBITMAP pictures = LoadBitmapW(ModuleInstance("chart"), MAKEINTRESOURCEW(513));
    HBITMAP mask = LoadBitmapW(ModuleInstance("chart"), MAKEINTRESOURCEW(514));
    // The result is the index of the first cell added, so 0 for an empty list; -1 would mean
    // failure.
    EXPECT_EQ(ImageList_Add(images, pictures, mask), 0);
    // The answer is the image list set before, and there was none.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETIMAGELIST, 0, LPARAM(HandleNumber(images))), 0);
    std::wstring first = L"sTasksPage";
    std::wstring second = L"sResourcesPage";
    TCITEMW item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = first.data();
    item.iImage = 0;
    EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    item.pszText = second.data();
    item.iImage = 1;
    EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    // The first tab inserted becomes the current one by itself, so the click on tab 1 below is a
    // real change.
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    std::vector<NMHDR> notes;
    bool refuse = false;
    React(top, WM_NOTIFY, [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        notes.push_back(*header);
        // A nonzero answer to TCN_SELCHANGING keeps the current tab. The flag is captured by
        // reference and read at each notification, so the test can start refusing midway.
        return refuse && header->code == TCN_SELCHANGING;
    });

    auto* bar = qobject_cast<QTabBar*>(ClientWidget(tabs));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->shape(), QTabBar::RoundedWest) << "tabs stand on the left";
    for (int tab = 0; tab < 2; ++tab)
        EXPECT_FALSE(bar->tabIcon(tab).isNull()) << "tab " << tab << " shows its image";
    auto clickTab = [&](int index) {
        const QPoint point = bar->tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), QPointF(bar->mapToGlobal(point)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        // The button state of a release describes what is still held, hence NoButton, while the
        // button that caused it is the left one.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), QPointF(bar->mapToGlobal(point)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    };
    clickTab(1);
    // The question comes before the change and the report after it, so both the count and the
    // order matter.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TCN_SELCHANGING);
    EXPECT_EQ(notes[1].code, TCN_SELCHANGE);
    // TCN_SELCHANGE is TCN_FIRST - 1, that is -550 - 1 = -551, held in an unsigned code.
    EXPECT_EQ(notes[1].code, UINT(-551));
    EXPECT_EQ(notes[1].hwndFrom, tabs);
    EXPECT_EQ(notes[1].idFrom, 1u);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);

    notes.clear();
    refuse = true;
    clickTab(0);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1) << "the parent refused the change";
    ASSERT_EQ(notes.size(), 1u) << "no TCN_SELCHANGE after a refusal";

    notes.clear();
    // The answer is the tab that was current before, 1. The parent would still refuse here, but it
    // is not asked, so tab 0 becomes current.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 0, 0), 1);
    EXPECT_TRUE(notes.empty()) << "a change by message is not reported";

    // The wheel chooses no tab: it goes on to the parent as WM_MOUSEWHEEL.
    ClearMessages();
    Wheel(tabs, bar->tabRect(0).center(), -120);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(MessagesOf(top, {WM_MOUSEWHEEL}).size(), 1u);
    ImageList_Destroy(images);
    DeleteObject(pictures);
    DeleteObject(mask);
}

// Runs a table of drags over six tabs, the first three of them fixed, and checks the order on
// screen, the moves reported and the tabs chosen.
TEST_F(StandardControlsTest, TabsAfterTheFixedOnesMoveByDragging)
{
    HWND tabs = Control(WC_TABCONTROLW, 0, 2, QRect(0, 0, 600, 24));
    ASSERT_NE(tabs, nullptr);
    auto* bar = qobject_cast<QTabBar*>(ClientWidget(tabs));
    ASSERT_NE(bar, nullptr);
    std::vector<std::pair<int, int>> moves;
    // Tabs 0 to 2 are fixed; those from index 3 on may move, and none may land before 3.
    ASSERT_TRUE(rux::win::AllowTabMoves(tabs, 3, [&moves](int from, int to) { moves.emplace_back(from, to); }));
    EXPECT_FALSE(rux::win::AllowTabMoves(top, 3, {})) << "only a tab control takes moves";
    std::vector<int> chosen;
    React(top, WM_NOTIFY, [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        // Asked while the notification is handled, so it records the tab that was current at that
        // moment.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE)
            chosen.push_back(int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)));
        return 0;
    });
    // Joins the last character of every tab's text, so "Page 4" counts as "4" and the whole order
    // reads as one string. This needs texts that are not empty and single-digit numbers.
    const auto order = [&] {
        std::wstring names;
        for (int tab = 0; tab < bar->count(); ++tab)
            names += bar->tabText(tab).back().unicode();
        return names;
    };
    const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), QPointF(bar->mapToGlobal(point)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };

    struct Case {
        int source;
        int dropOn; // the tab whose centre the drag ends on
        std::wstring order;
        std::vector<std::pair<int, int>> moves;
    };
    // Dragging 5 onto 3 takes it out and puts it back at index 3, giving 0 1 2 5 3 4. Dragging 4
    // onto 0 stops at index 3, giving 0 1 2 4 3 5 and the move 4 to 3, not 4 to 0.
    const Case cases[] = {
        {5, 3, L"012534", {{5, 3}}}, {3, 5, L"012453", {{3, 5}}},
        {4, 0, L"012435", {{4, 3}}}, // held back after the fixed tabs
        {1, 4, L"012345", {}},       // a fixed tab does not move
        {4, 4, L"012345", {}},       // a click is no move
    };
    for (const Case& test : cases) {
        // The tabs are built anew for each case, so the order left by one drag does not leak into
        // the next.
        SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
        for (int tab = 0; tab < 6; ++tab) {
            std::wstring text = L"Page " + std::to_wstring(tab);
            TCITEMW item;
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(tab), reinterpret_cast<LPARAM>(&item));
        }
        // Cleared only after the tabs are rebuilt, so that nothing reported during the rebuilding
        // counts.
        moves.clear();
        chosen.clear();
        // Both centres are taken before the press, because tabs shift while one of them is
        // dragged.
        const QPoint start = bar->tabRect(test.source).center();
        const QPoint end = bar->tabRect(test.dropOn).center();
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        const int steps = 10;
        // Ten moves lead evenly from start to end, the tenth landing exactly on it. When source
        // and target are the same tab no move is sent, which leaves a plain click.
        for (int step = 1; step <= steps && start != end; ++step)
            send(QEvent::MouseMove, start + (end - start) * step / steps, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
        SCOPED_TRACE(testing::Message() << "drag " << test.source << " onto " << test.dropOn);
        EXPECT_EQ(order(), test.order);
        EXPECT_EQ(moves, test.moves);
        // Only the press chose a tab; the drag's own changes of the current tab are not reported.
        EXPECT_EQ(chosen, std::vector<int>{test.source});
    }
}

} // namespace

namespace {

// The tip holds no text of its own: it asks the pane by TTN_GETDISPINFOW when it is activated and
// again on TTM_UPDATE, and sizes itself to each answer.
TEST_F(StandardControlsTest, TrackingTooltipAsksItsToolForTheTextWhereverItIsShown)
{
    HWND pane = Control(L"RuxTest.Recording", 0, 6, QRect(0, 0, 300, 200));
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pane, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    int asked = 0;
    React(pane, WM_NOTIFY, [&](HWND, WPARAM, LPARAM lParam) -> LRESULT {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // Until this check passes only the header may be read, since WM_NOTIFY carries other
        // structures too.
        if (info->hdr.code != TTN_GETDISPINFOW || info->hdr.idFrom != UINT_PTR(HandleNumber(pane)))
            return 0;
        ++asked;
        // Static, because the tip reads the text through lpszText after this handler has returned.
        static std::wstring text;
        text = asked == 1 ? L"40 %" : L"12/1/2004 ... 15/1/2004";
        info->lpszText = text.data();
        return 0;
    });
    TOOLINFOW tool;
    // TTF_IDISHWND makes uId a window handle, which is what idFrom is compared with. TTF_TRACK
    // leaves the place to messages, and TTF_ABSOLUTE puts the tip exactly at the point given, as
    // the position checks need.
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = pane;
    tool.uId = UINT_PTR(HandleNumber(pane));
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_FALSE(IsWindowVisible(tip));

    // Sent before the activation, so that the tip already appears at (215, 130).
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MakePointLParam(215, 130));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT shown;
    GetWindowRect(tip, &shown);
    EXPECT_EQ(shown.left, 215);
    EXPECT_EQ(shown.top, 130);
    // The width for "40 %", kept to compare with the longer second answer.
    const LONG narrow = shown.right - shown.left;

    SendMessageW(tip, TTM_UPDATE, 0, 0);
    EXPECT_EQ(asked, 2);
    GetWindowRect(tip, &shown);
    EXPECT_GT(shown.right - shown.left, narrow) << "the tip fits the longer text";

    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    EXPECT_FALSE(IsWindowVisible(tip));
    // The pane was given as owner, but a child window cannot own another, so its top-level window
    // takes the part.
    EXPECT_EQ(GetWindow(tip, GW_OWNER), top) << "owned by the pane's top-level window";
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(tip)) << "the tooltip goes with its owner";
}

} // namespace

namespace {

TEST(ImageListTest, CellsAreCutFromTheBitmapAndMaskedPixelsStayTransparent)
{
    // Two 16 x 16 cells: the first red, the second green; the mask leaves the second cell's left half out.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            strip.setPixel(x, y, qRgb(0, 255, 0));
    QImage mask(32, 16, QImage::Format_RGB32);
    mask.fill(qRgb(0, 0, 0));
    // White mask pixels are left out in drawing and black ones are drawn: columns 16 to 23 are the
    // left half of the second cell.
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 24; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    HBITMAP image = rux::gdi::CreateBitmapFromImage(strip);
    HBITMAP maskBitmap = rux::gdi::CreateBitmapFromImage(mask);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 2);
    EXPECT_EQ(ImageList_Add(list, image, maskBitmap), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    // The first strip took indexes 0 and 1, so the same strip added without a mask starts at 2.
    EXPECT_EQ(ImageList_Add(list, image, nullptr), 2) << "indexes go on";

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = rux::gdi::CreateBitmapFromImage([] {
        QImage blue(20, 20, QImage::Format_RGB32);
        blue.fill(qRgb(0, 0, 255));
        return blue;
    }());
    HGDIOBJ old = SelectObject(dc, canvas);
    // Drawn at (2, 2), the cell covers columns and rows 2 to 17 of the 20 x 20 canvas and leaves a
    // blue border.
    EXPECT_TRUE(ImageList_Draw(list, 1, dc, 2, 2, ILD_NORMAL));
    // Two strips of two cells give indexes 0 to 3, so there is no image 5.
    EXPECT_FALSE(ImageList_Draw(list, 5, dc, 2, 2, ILD_NORMAL));
    // The canvas is taken out of the device context before its pixels are read and before it is
    // deleted; a selected bitmap cannot be deleted.
    SelectObject(dc, old);
    const QImage* drawn = rux::gdi::BitmapPixels(canvas);
    ASSERT_NE(drawn, nullptr);
    // Canvas column 4 is cell column 2, in the masked half; column 14 is cell column 12, in the
    // green half.
    EXPECT_EQ(drawn->pixel(4, 8) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF) << "masked: the canvas shows through";
    EXPECT_EQ(drawn->pixel(14, 8) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    EXPECT_EQ(drawn->pixel(1, 1) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF) << "nothing outside the cell";

    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Add(list, image, nullptr), -1) << "a destroyed list takes nothing";
    DeleteDC(dc);
    for (HBITMAP bitmap : {image, maskBitmap, canvas})
        DeleteObject(bitmap);
}

} // namespace
