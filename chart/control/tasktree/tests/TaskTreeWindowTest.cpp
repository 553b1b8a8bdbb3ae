/*
 * Runs the task tree in a real window and feeds it synthetic mouse, key, wheel and scroll input.
 * The fixture creates a host window, puts the tree window in it, fills it with numbered rows and
 * clears the owner's record, so a test sees just what its own input causes. Results are read from
 * three sides: the model's rows and offsets, the window's scroll bars, focus and capture, and the
 * owner's log of calls. The last two tests paint into a memory canvas and sample pixels.
 */
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"

#include "chart/control/tasktree/TaskTreeWindow.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace rux::control {

using namespace tests;
using namespace rux::win::testing;

namespace {

constexpr COLORREF kSelection = RGB(0x64, 0x64, 0xFF);
constexpr COLORREF kFocusFrame = RGB(0x8C, 0x8C, 0xFF);
constexpr COLORREF kColumnFrame = RGB(0xAA, 0xAA, 0xAA);
constexpr COLORREF kPriorityColumn = RGB(0xF0, 0xF0, 0xF0);
// Sent with a vertical position in lParam that is 16 more than the client y; the tree selects the
// row found there.
constexpr UINT kPaneTrack = 0x1111;

// The chart control's five columns over a tree of `rows` top-level tasks, in a window of the size given.
class TreeWindowFixture {
public:
    explicit TreeWindowFixture(int rows = 8, int width = 300, int height = 200) : host(CreateHostWindow(width, height))
    {
        EXPECT_TRUE(window.Create(host, RECT{0, 0, width, height}, 4));
        window.AddColumn(L"sPrior", 30, false, 0xF0F0F0, nullptr);
        window.AddColumn(L"sLink", 30, false, 0xFFFFFF, nullptr);
        window.AddColumn(L"sNotes", 35, false, 0xFFFFFF, nullptr);
        window.AddColumn(L"sAttach", 35, false, 0xFFFFFF, nullptr);
        window.AddColumn(L"sTree", 1000, true, 0xFFFFFF, nullptr);
        // Redrawing is off while rows are added, which matters for the tree of 5000, and is turned
        // on again before the test starts.
        tree().SetRedraw(false);
        for (int index = 0; index < rows; ++index)
            tree().Roots().AddItem(L"r" + std::to_wstring(index));
        tree().SetRedraw(true);
        // Filling leaves the last row selected and focused and may have called the owner, so the
        // record starts afresh here. Tests that send no click first start from that focus.
        owner.log.clear();
        owner.selectionChanges = 0;
    }
    ~TreeWindowFixture()
    {
        // Modifier keys are process-wide state: leave them up for the next test.
        SendKey(window.Window(), QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        // Runs before the members are destroyed, so the host window goes while the tree window
        // object still exists.
        DestroyWindow(host);
    }

    TaskTreeModel& tree() { return window.Tree(); }
    HWND hwnd() const { return window.Window(); }
    // A point in the name column on row i.
    QPoint RowPoint(int row, int x = 250) { return QPoint(x, tree().Row(row).Top() - tree().VerticalOffset() + 9); }
    // Rows with '*' for selected ones and '!' for the focus.
    std::wstring Rows()
    {
        std::wstring rows;
        for (int index = 0; index < tree().RowCount(); ++index) {
            TaskTreeItem& row = tree().Row(index);
            rows += row.Name();
            rows += row.IsSelected() ? L"*" : L"";
            rows += &row == tree().CurrentFocus() ? L"!" : L"";
            rows += L" ";
        }
        return rows;
    }
    // Reads the bar from the window and not from the model, so that a test can find the two out of
    // step.
    SCROLLINFO Scroll(int bar) const
    {
        SCROLLINFO info{};
        info.fMask = SIF_ALL;
        GetScrollInfo(window.Window(), bar, &info);
        return info;
    }
    // The scroll bars take part of the window, so tests use this size where the width and height
    // given to the fixture would be too large.
    RECT Client() const
    {
        RECT client{};
        GetClientRect(window.Window(), &client);
        return client;
    }

    RecordingOwner owner;
    HWND host;
    TaskTreeWindow window{owner, owner};
};

TEST(TaskTreeWindowTest, ClicksSelectWithCtrlAndShift)
{
    TreeWindowFixture t(6);
    SendClick(t.hwnd(), t.RowPoint(1));
    EXPECT_EQ(t.Rows(), L"r0 r1*! r2 r3 r4 r5 ");
    EXPECT_EQ(GetFocus(), t.hwnd()) << "a press takes the keyboard focus";
    SendClick(t.hwnd(), t.RowPoint(3), Qt::ControlModifier);
    EXPECT_EQ(t.Rows(), L"r0 r1* r2 r3*! r4 r5 ");
    // Shift selects from the focus r3 to the clicked r5 and drops r1, which lay outside that
    // range.
    SendClick(t.hwnd(), t.RowPoint(5), Qt::ShiftModifier);
    EXPECT_EQ(t.Rows(), L"r0 r1 r2 r3*! r4* r5* ") << "the range runs from the focus, which stays";
    // One change for each of the three clicks so far; the Shift click counts once although it
    // alters several rows.
    EXPECT_EQ(t.owner.selectionChanges, 3);

    // Six rows end at y 10 + 6 * 18 + 16 = 134, so a point just above the client's bottom edge
    // meets no row.
    SendClick(t.hwnd(), QPoint(250, t.Client().bottom - 3));
    EXPECT_EQ(t.Rows(), L"r0 r1 r2 r3 r4 r5 ") << "a click below the rows clears the selection";
}

TEST(TaskTreeWindowTest, KeysMoveTheFocusAndCtrlASelectsAll)
{
    TreeWindowFixture t(4);
    SendClick(t.hwnd(), t.RowPoint(1));
    t.owner.log.clear();
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_Down);
    SendKey(t.hwnd(), QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(t.Rows(), L"r0 r1 r2*! r3 ");
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_Up);
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_Up);
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(t.Rows(), L"r0*! r1 r2 r3 ") << "the first row stays the first";
    // One Down and three Ups make four letters: the Up that could not move is reported too, the
    // release of Down is not.
    EXPECT_EQ(t.owner.log, "KKKK") << "real key presses are reported to the host";

    // Ctrl+A arrives with the control character 1 as its text, which must not be taken for typing
    // that starts a rename.
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    SendKey(t.hwnd(), QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(t.Rows(), L"r0* r1* r2* r3*! ");
    EXPECT_FALSE(IsWindowVisible(t.window.RenameEdit())) << "Ctrl+A does not start renaming";

    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    SendKey(t.hwnd(), QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier);
    // Just the last letter is compared, since key presses add letters of their own to the log.
    EXPECT_EQ(t.owner.log.back(), 'c') << "the clipboard keys go to the clipboard";
}

TEST(TaskTreeWindowTest, WheelAndScrollMessagesMoveTheRowsAndTheBar)
{
    TreeWindowFixture t(40);
    const int maximum = t.tree().ContentBottom() - t.Client().bottom + 66;
    EXPECT_EQ(t.Scroll(SB_VERT).nMax, maximum);
    EXPECT_GT(t.Scroll(SB_VERT).nPos, 0) << "the last row added, the focus, was scrolled into view";
    // Brings the tree to a known start, because filling it left the view near the end.
    SendMessageW(t.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    ASSERT_EQ(t.Scroll(SB_VERT).nPos, 0);
    t.owner.log.clear();

    SendWheel(t.hwnd(), t.RowPoint(2), -120);
    EXPECT_EQ(t.Scroll(SB_VERT).nPos, 120) << "a notch scrolls 120 pixels, not whole rows";
    // The offset is 16 less than the position, so at position 0 the rows are shown 16 pixels lower
    // than their content y.
    EXPECT_EQ(t.tree().VerticalOffset(), 120 - 16);
    EXPECT_EQ(t.owner.log, "S");

    struct Case {
        WORD code;
        int thumb;
        int expected;
    };
    // The cases form a chain, each starting where the one before stopped. From 120 a line down
    // gives 138, cut to 7 * 18 = 126; thumb 100 gives 5 * 18 = 90; a line up gives 72; thumb 5000
    // is held at the maximum before it is cut. Reordering them changes the expected values.
    const Case cases[] = {
        {SB_LINEDOWN, 0, 126}, // 138 rounded down to whole rows
        {SB_THUMBPOSITION, 100, 90},
        {SB_LINEUP, 0, 72},
        {SB_THUMBTRACK, 5000, maximum - maximum % 18},
        {SB_PAGEUP, 0, (maximum - maximum % 18 - t.Client().bottom) / 18 * 18},
    };
    for (const Case& row : cases) {
        // The scroll code travels in the low word of wParam and the thumb position in the high
        // word.
        SendMessageW(t.hwnd(), WM_VSCROLL, MAKEWPARAM(row.code, WORD(row.thumb)), 0);
        EXPECT_EQ(t.Scroll(SB_VERT).nPos, row.expected) << row.code;
        EXPECT_EQ(t.tree().VerticalPosition(), row.expected) << row.code;
    }

    // SB_LINEDOWN has the same value as SB_LINERIGHT, so it moves the horizontal bar one step to
    // the right.
    SendMessageW(t.hwnd(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(t.Scroll(SB_HORZ).nPos, 5);
    EXPECT_EQ(t.tree().HorizontalOffset(), 5);
    // The columns are 130 + 1000 pixels wide; what the client area can't show is the scroll range.
    EXPECT_EQ(t.Scroll(SB_HORZ).nMax, 1130 - t.Client().right);
}

TEST(TaskTreeWindowTest, TheVerticalBarIsOnTheLeft)
{
    TreeWindowFixture t(40);
    POINT origin{0, 0};
    ClientToScreen(t.hwnd(), &origin);
    RECT frame{};
    GetWindowRect(t.hwnd(), &frame);
    // The client area starts right of the window's edge, which leaves room for the bar, and the
    // next check shows that it reaches the right edge with no gap.
    EXPECT_GT(origin.x, frame.left);
    EXPECT_EQ(t.Client().right, frame.right - origin.x);
}

TEST(TaskTreeWindowTest, DraggingTheThumbOfALongTreeReachesRowsBeyondSixteenBits)
{
    TreeWindowFixture t(5000);
    QScrollBar* bar = nullptr;
    for (QScrollBar* candidate : ClientWidget(t.hwnd())->parentWidget()->findChildren<QScrollBar*>())
        if (candidate->orientation() == Qt::Vertical)
            bar = candidate;
    ASSERT_NE(bar, nullptr);
    // 5000 rows of 18 pixels are 90000 high, more than the 16 bits of a thumb position in
    // WM_VSCROLL can hold.
    ASSERT_GT(t.Scroll(SB_VERT).nMax, 0xFFFF);
    // The slider is moved while held down, as in a real drag, so the position comes from the bar
    // itself and not from a message the test made up.
    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    bar->setSliderDown(false);
    // 70000 % 18 is 16, so the view stops at 69984. A position cut to 16 bits would end at 4464.
    EXPECT_EQ(t.tree().VerticalPosition(), 70000 - 70000 % 18);
}

TEST(TaskTreeWindowTest, DraggingAColumnEdgeShowsTheSizingCursorAndMovesLaterColumns)
{
    TreeWindowFixture t(3);
    // x 30 is the border between the first two columns, and y 8 lies in the 16 pixel header.
    const QPoint edge(30, 8);
    SendMouse(t.hwnd(), QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    SendMouse(t.hwnd(), QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));

    SendMouse(t.hwnd(), QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    // With the capture held, the drag keeps receiving moves when the pointer leaves the header;
    // the release must give it back.
    EXPECT_EQ(GetCapture(), t.hwnd());
    SendMouse(t.hwnd(), QEvent::MouseMove, QPoint(70, 8), Qt::NoButton, Qt::LeftButton);
    SendMouse(t.hwnd(), QEvent::MouseMove, QPoint(5, 8), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(t.tree().Columns().At(0).right, 10) << "never narrower than 10 pixels";
    // Going from the narrow limit straight to 70 shows that the width follows the pointer and
    // isn't built up from the clamped value.
    SendMouse(t.hwnd(), QEvent::MouseMove, QPoint(70, 8), Qt::NoButton, Qt::LeftButton);
    SendMouse(t.hwnd(), QEvent::MouseButtonRelease, QPoint(70, 8), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(t.tree().Columns().At(0).right, 70);
    // The first column grew from 30 to 70, so the name column moves by the same 40 pixels, from
    // 130 to 170, and the scroll range grows with it.
    EXPECT_EQ(t.tree().Columns().At(4).left, 170);
    EXPECT_EQ(t.Scroll(SB_HORZ).nMax, 1170 - t.Client().right);
    EXPECT_EQ(t.Rows(), L"r0 r1 r2*! ") << "a header press selects nothing";

    SendMouse(t.hwnd(), QEvent::MouseMove, QPoint(250, 50), Qt::NoButton, Qt::NoButton);
    SendMouse(t.hwnd(), QEvent::MouseMove, QPoint(250, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST(TaskTreeWindowTest, RightPressesAndTemplateTracking)
{
    TreeWindowFixture t(4);
    SendMouse(t.hwnd(), QEvent::MouseButtonPress, QPoint(250, 8), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(t.owner.log, "H");
    // x 15 is in the priority column: no menu opens and the log stays as it was.
    SendMouse(t.hwnd(), QEvent::MouseButtonPress, t.RowPoint(1, 15), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(t.owner.log, "H") << "outside the name column a right press does nothing";
    SendMouse(t.hwnd(), QEvent::MouseButtonPress, t.RowPoint(1), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(t.owner.log, "HM");
    // The press selects the row as well as asking for the menu.
    EXPECT_EQ(t.Rows(), L"r0 r1*! r2 r3 ");

    const QPoint below = t.RowPoint(2);
    // Row 2 is aimed at client y 71, so 87 is sent.
    EXPECT_EQ(SendMessageW(t.hwnd(), kPaneTrack, 0, below.y() + 16), 0);
    EXPECT_EQ(t.Rows(), L"r0 r1 r2*! r3 ");
    const int changes = t.owner.selectionChanges;
    SendMessageW(t.hwnd(), kPaneTrack, 0, below.y() + 16);
    EXPECT_EQ(t.owner.selectionChanges, changes) << "tracking the focus row again changes nothing";
}

TEST(TaskTreeWindowTest, RenameBoxCommitsOnReturnAndCancelsOnEscape)
{
    TreeWindowFixture t(3);
    TaskTreeItem& row = t.tree().Row(1);
    SendClick(t.hwnd(), t.RowPoint(1));
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_F2);
    HWND edit = t.window.RenameEdit();
    ASSERT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), edit);
    RECT box{};
    GetWindowRect(edit, &box);
    // A RECT passed as two points turns both corners from screen into client coordinates.
    MapWindowPoints(nullptr, t.hwnd(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.top, row.Top() - t.tree().VerticalOffset()) << "over the focus row";
    EXPECT_EQ(box.left, 130 + 15);

    SetWindowTextW(edit, L"renamed");
    // Drops the K logged for F2, so that the log holds just what Return causes in the box.
    t.owner.log.clear();
    SendKey(edit, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(row.Name(), L"renamed");
    EXPECT_EQ(t.owner.log, "N") << "a key forwarded by the box is not reported to the host";
    EXPECT_FALSE(IsWindowVisible(edit));
    // The tree must get the focus back, or the next F2 would go to the hidden box.
    EXPECT_EQ(GetFocus(), t.hwnd());

    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_F2);
    SetWindowTextW(edit, L"dropped");
    SendKey(edit, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // The name set by the earlier commit stays, since Escape throws the typed text away.
    EXPECT_EQ(row.Name(), L"renamed");
    EXPECT_FALSE(IsWindowVisible(edit));
}

TEST(TaskTreeWindowTest, TypingOrADoubleClickOpensTheBoxAndAClickCommitsIt)
{
    TreeWindowFixture t(3);
    SendClick(t.hwnd(), t.RowPoint(0));
    SendKey(t.hwnd(), QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    HWND edit = t.window.RenameEdit();
    ASSERT_TRUE(IsWindowVisible(edit));
    wchar_t text[16]{};
    GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"q") << "the typed letter replaces the whole name";

    // The click first commits the open box to row 0 and then selects row 2; in the other order the
    // name could land on the wrong row.
    SendClick(t.hwnd(), t.RowPoint(2));
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(t.tree().Row(0).Name(), L"q");
    EXPECT_EQ(t.Rows(), L"q r1 r2*! ");

    t.owner.log.clear();
    SendMouse(t.hwnd(), QEvent::MouseButtonDblClick, t.RowPoint(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(t.Rows(), L"q r1*! r2 ");
    // x 40 falls in the link column, which spans 30 to 60 and has index 1.
    SendMouse(t.hwnd(), QEvent::MouseButtonDblClick, t.RowPoint(1, 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(IsWindowVisible(edit));
    // N is logged although nobody changed the text in the box: closing it by a click commits
    // whatever it holds.
    EXPECT_EQ(t.owner.log, "NA1") << "the box commits, then the link cell is activated";
    SendMouse(t.hwnd(), QEvent::MouseButtonDblClick, QPoint(250, t.Client().bottom - 3), Qt::LeftButton,
              Qt::LeftButton);
    EXPECT_EQ(t.owner.log, "NA1A4") << "below the rows the name column is activated without a task";
    EXPECT_FALSE(IsWindowVisible(edit));
}

TEST(TaskTreeWindowTest, PaintToDrawsSelectionBarsRowsAndGlyphs)
{
    // Starts without rows so that the tree can be built with children; the visible rows are
    // parent, child, shut and plain.
    TreeWindowFixture t(0);
    TaskTreeItem& parent = t.tree().Roots().AddItem(L"parent");
    parent.Children().AddItem(L"child");
    TaskTreeItem& shut = t.tree().Roots().AddItem(L"shut");
    shut.Children().AddItem(L"hidden");
    shut.SetCollapsed(true);
    TaskTreeItem& plain = t.tree().Roots().AddItem(L"plain");
    t.tree().SelectItem(&parent);

    const RECT client = t.Client();
    // Sized to the client area, so canvas and client coordinates are the same.
    MemoryCanvas canvas(client.right, client.bottom);
    t.window.PaintTo(canvas.Dc());
    const int offset = t.tree().VerticalOffset();
    const auto middle = [offset](const TaskTreeItem& item) { return item.Middle() - offset; };

    EXPECT_EQ(canvas.Pixel(250, parent.Top() - offset), kFocusFrame);
    EXPECT_EQ(canvas.Pixel(250, middle(parent)), kSelection);
    EXPECT_EQ(canvas.Pixel(15, middle(parent)), kSelection);
    EXPECT_EQ(canvas.Pixel(250, middle(plain)), kWhite);
    EXPECT_EQ(canvas.Pixel(15, middle(plain)), kPriorityColumn);
    EXPECT_EQ(canvas.Pixel(29, client.bottom - 2), kColumnFrame);
    // The glyphs' middle stroke shows for both states, the upright one only when collapsed.
    EXPECT_EQ(canvas.Pixel(130 + 4 + 5, middle(shut)), kBlack);
    EXPECT_EQ(canvas.Pixel(130 + 4 + 5, middle(shut) - 2), kBlack);
    // x 139 is the glyph's centre column. Two pixels above the middle, the open row's glyph shows
    // its white ground even though the row is selected.
    EXPECT_EQ(canvas.Pixel(130 + 4 + 5, middle(parent) - 2), kWhite);
}

TEST(TaskTreeWindowTest, AWindowLargerThanTheDesktopPaintsAllOfIt)
{
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    // The extra 150 pixels leave the client area larger than the desktop even after the scroll
    // bars have taken their share, which the two assertions confirm.
    TreeWindowFixture t(2, desktop.right + 150, desktop.bottom + 150);
    const RECT client = t.Client();
    ASSERT_GT(client.right, desktop.right);
    ASSERT_GT(client.bottom, desktop.bottom);

    MemoryCanvas canvas(client.right, client.bottom);
    // A colour the tree doesn't use here, so a pixel that PaintTo failed to reach can't pass for
    // white or a bar.
    canvas.Fill(RGB(1, 2, 3));
    t.window.PaintTo(canvas.Dc());
    const TaskTreeItem& focus = *t.tree().CurrentFocus();
    // Samples three pixels inside the far edges, beyond the desktop's size, where a buffer limited
    // to the desktop would leave the fill colour.
    EXPECT_EQ(canvas.Pixel(client.right - 3, focus.Middle() - t.tree().VerticalOffset()), kSelection);
    EXPECT_EQ(canvas.Pixel(29, client.bottom - 3), kColumnFrame);
    EXPECT_EQ(canvas.Pixel(client.right - 3, client.bottom - 3), kWhite);
}

} // namespace

} // namespace rux::control
