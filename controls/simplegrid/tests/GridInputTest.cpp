// Geometry, scrolling, keys, mouse and window messages of the grid.

#include "controls/simplegrid/tests/GridTestSupport.h"

#include "platform/base/HandleTable.h"
#include "platform/base/TypedHandles.h"
#include "platform/controls/CommonControls.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/ScrollBarApi.h"

namespace rux::simplegrid::testing {
namespace {

using rux::win::testing::SendClick;
using rux::win::testing::SendKey;
using rux::win::testing::SendMouse;
using rux::win::testing::SendWheel;

// The header takes one row height first. At 63 pixels, 42 are left for exactly two rows of 21;
// with 5 rows the largest top row is 5 - 2 = 3.
TEST(GridGeometryTest, RowsThatFitAndTheLargestTopRow)
{
    // At 70 pixels a third row shows 7 of its pixels: it counts as visible but not as full. At 30
    // no row fits whole, yet the largest top row is 4 and not 5, so the last row can still be
    // shown. At 10 nothing is visible and the last visible row is -1.
    struct Case {
        LONG height;
        bool ownFrame;
        LONG rows;
        LONG full;
        LONG maxTop;
        LONG lastVisibleFromTop0;
    };
    const Case cases[] = {
        {63, false, 5, 2, 3, 1},  // a header and exactly two rows
        {70, false, 5, 2, 3, 2},  // a third row partly shown
        {65, true, 5, 2, 3, 1},   // own frame takes two pixels
        {30, false, 5, 0, 4, 0},  // no row fits whole
        {63, false, 2, 2, 0, 1},  // everything fits
        {10, false, 0, 0, 0, -1}, // not even the header
    };
    for (const Case& row : cases) {
        GridGeometry geometry{200, row.height, 21, row.ownFrame};
        EXPECT_EQ(geometry.FullRowCount(), row.full) << row.height;
        EXPECT_EQ(geometry.MaxTopRow(row.rows), row.maxTop) << row.height;
        EXPECT_EQ(geometry.LastVisibleRow(0), row.lastVisibleFromTop0) << row.height;
    }
}

// The widths put column 0 at 0 to 50, column 1 up to 110 and column 2 up to 310. Row r starts at
// 20 + 20 * r below the 20 pixel header.
TEST(GridGeometryTest, CellsAndHitsAgree)
{
    const std::vector<LONG> widths{50, 60, 200};
    const GridGeometry geometry{150, 100, 20, false};
    struct Hit {
        LONG x;
        LONG y;
        LONG row;
        LONG column;
    };
    // Taken by the same sums: y 45 gives (45 - 20) / 20 = row 1, and y 95 gives row 3, which does
    // not exist among three rows. x 300 lies beyond the width of 150 but still hits column 2,
    // because hits go by the column widths and not by the visible width.
    const Hit hits[] = {
        {10, 5, -1, -1},                    // header
        {10, 25, 0, 0},                     // first row
        {50, 25, 0, 0},                     // a right edge belongs to its column
        {51, 45, 1, 1},    {300, 45, 1, 2}, // cut off but still the third column
        {311, 45, -1, -1},                  // right of the last column
        {10, 95, -1, -1},                   // below the last row
    };
    for (const Hit& hit : hits) {
        const auto found = geometry.HitTest(hit.x, hit.y, 0, 3, widths);
        // No hit is an empty optional, written as -1 here so that one table serves hits and
        // misses.
        EXPECT_EQ(found ? found->row : -1, hit.row) << hit.x << "," << hit.y;
        EXPECT_EQ(found ? found->column : -1, hit.column) << hit.x << "," << hit.y;
    }
    const GridCellRect second = geometry.CellRect(1, 1, 0, widths);
    EXPECT_TRUE(second.visible);
    EXPECT_EQ(second.rect.left, 50);
    EXPECT_EQ(second.rect.top, 40);
    EXPECT_EQ(second.rect.right, 110);
    EXPECT_EQ(second.rect.bottom, 60);
    // Widths of 100 and 60 put the left side of column 2 at 160, beyond the width of 150, so no
    // part of it can show. In the next check the top row is 1, which leaves row 0 above the view.
    EXPECT_FALSE(geometry.CellRect(1, 2, 0, {100, 60, 10}).visible) << "starts at the width";
    EXPECT_FALSE(geometry.CellRect(0, 0, 1, widths).visible) << "scrolled away";
    const GridGeometry framed{150, 100, 20, true};
    // The own frame moves the cells one pixel right and down: 50 becomes 51 and 20 becomes 21.
    EXPECT_EQ(framed.CellRect(0, 1, 0, widths).rect.left, 51);
    EXPECT_EQ(framed.CellRect(0, 1, 0, widths).rect.top, 21);
}

// Thirty rows are more than the window shows, so there is always something to scroll. Row height
// and full row count are read from the grid, and the expectations are written in terms of them
// rather than as fixed numbers.
class GridInputTest : public GridTest {
protected:
    void SetUp() override
    {
        Connect();
        window = Show(200, 200);
        ASSERT_NE(window, nullptr);
        Fill(3, 30);
        rowHeight = grid->RowHeight();
        full = grid->Geometry().FullRowCount();
        // The tests need at least rows 0 to 2 whole in view, for instance for the lower edge of
        // row 2 in the context menu test.
        ASSERT_GT(full, 2);
    }

    HWND window = nullptr;
    LONG rowHeight = 0;
    LONG full = 0;
};

TEST_F(GridInputTest, RowHeightFitsTheClosedListEditor)
{
    COMBOBOXINFO info;
    ASSERT_TRUE(GetComboBoxInfo(grid->ComboBox().Window(), &info));
    // The item's top is the margin above it, and adding it to the bottom repeats that margin
    // below. An item from 3 to 18 would give a row height of 21.
    EXPECT_EQ(rowHeight, info.rcItem.top + info.rcItem.bottom);
    SCROLLINFO scroll;
    // fMask names the values asked for and must be set before the call.
    scroll.fMask = SIF_RANGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &scroll));
    // The range ends at the largest top row and not at the last row: with 8 full rows it would end
    // at 22.
    EXPECT_EQ(scroll.nMax, 30 - full);
}

// The steps are one sequence, each starting where the one before it ended, so their order matters.
// With 8 full rows the selected row would run 0, 0, 8, 8, 29, 21, 20, 0, 0.
TEST_F(GridInputTest, KeysMoveTheSelectionAndScrollItIntoView)
{
    struct Step {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        LONG selected; // -2: full rows from the end
        LONG column;
    };
    // Without a selection Up must not step from -1 to -2 or choose a row; the first Down then
    // chooses row 0.
    SendKey(window, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(Selected(), -1) << "Up with nothing selected";
    const Step steps[] = {
        {"Down selects row 0", Qt::Key_Down, Qt::NoModifier, 0, 0},
        {"End goes to the last column", Qt::Key_End, Qt::NoModifier, 0, 2},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, full, 2},
        {"Left", Qt::Key_Left, Qt::NoModifier, full, 1},
        {"Ctrl+End goes to the last row", Qt::Key_End, Qt::ControlModifier, 29, 2},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 29 - full, 2},
        {"Up", Qt::Key_Up, Qt::NoModifier, 28 - full, 2},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 0, 1},
    };
    for (const Step& step : steps) {
        SendKey(window, QEvent::KeyPress, step.key, step.modifiers);
        SendKey(window, QEvent::KeyRelease, step.key, step.modifiers);
        EXPECT_EQ(Selected(), step.selected) << step.name;
        LONG column = -1;
        grid->get_SelectedCol(&column);
        EXPECT_EQ(column, step.column) << step.name;
        // Together the two checks say that the selected row is whole in view, between the top row
        // and the last full one.
        EXPECT_LE(Top(), Selected()) << step.name;
        EXPECT_LT(Selected(), Top() + full) << step.name;
    }
    // The last step left row 0 selected and at the top. Scrolling by one therefore pushes the
    // selected row out of view, which selecting by keys does not do.
    SendKey(window, QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    SendKey(window, QEvent::KeyRelease, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Top(), 1) << "Ctrl+Down scrolls";
    EXPECT_EQ(Selected(), 0) << "and leaves the selection";
}

// The steps run on from one another. With 8 full rows the top row would be 1, 9, 8, 7, 7, 9, 7, 7,
// 0 and 22. One wheel notch is 120, so 240 moves two rows and 60 is less than one notch. The thumb
// position message changes nothing, as tracking has already moved the rows.
TEST_F(GridInputTest, ScrollBarAndWheelMoveTheTopRowWithinItsRange)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        LONG top;
    };
    const Step steps[] = {
        {"line down", [&] { SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
        {"page down", [&] { SendMessageW(window, WM_VSCROLL, SB_PAGEDOWN, 0); }, 1 + full},
        {"line up", [&] { SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0); }, full},
        {"thumb track", [&] { SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0); }, 7},
        {"thumb position does nothing", [&] { SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0); },
         7},
        {"wheel -240 scrolls down two", [&] { SendWheel(window, QPoint(20, 60), -240); }, 9},
        {"wheel +240 scrolls up two", [&] { SendWheel(window, QPoint(20, 60), 240); }, 7},
        {"a small turn does nothing", [&] { SendWheel(window, QPoint(20, 60), 60); }, 7},
        {"page up clamps at 0",
         [&] {
             // Five pages of at least three rows are 15 or more, enough to run past 0 from row 7.
             for (int i = 0; i < 5; ++i)
                 SendMessageW(window, WM_VSCROLL, SB_PAGEUP, 0);
         },
         0},
        {"thumb past the end clamps", [&] { SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 999), 0); },
         30 - full},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Top(), step.top) << step.name;
    }
}

// The header fills the first row height, so a y of two row heights and 3 pixels falls in row 1.
// Columns of 40 put x 60 in column 1, x 100 in column 2 and x 150 past the last one, which ends at
// 120.
TEST_F(GridInputTest, MouseSelectsCellsButNotTheHeaderOrPastTheColumns)
{
    SendClick(window, QPoint(60, rowHeight * 2 + 3));
    EXPECT_EQ(Selected(), 1);
    LONG column = -1;
    grid->get_SelectedCol(&column);
    EXPECT_EQ(column, 1);
    SendClick(window, QPoint(60, 3));
    EXPECT_EQ(Selected(), 1) << "the header selects nothing";
    // Aimed at the height of row 2 while row 1 is selected, so a selection made by mistake would
    // show.
    SendClick(window, QPoint(150, rowHeight * 3 + 3));
    EXPECT_EQ(Selected(), 1) << "right of the last column";
    SendMouse(window, QEvent::MouseButtonPress, QPoint(100, rowHeight * 4 + 3), Qt::RightButton, Qt::RightButton);
    SendMouse(window, QEvent::MouseButtonRelease, QPoint(100, rowHeight * 4 + 3), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Selected(), 3) << "the right button selects too";
    grid->get_SelectedCol(&column);
    EXPECT_EQ(column, 2);
}

// A point of (-1,-1) marks a menu asked for by the keyboard, and the grid supplies the place
// itself. With no row selected this is the corner of the client area; otherwise it is the lower
// left corner of the current cell.
TEST_F(GridInputTest, KeyboardContextMenuReportsScreenPoints)
{
    grid->put_SelectedRow(-1);
    SendMessageW(window, WM_CONTEXTMENU, WPARAM(HandleNumber(window)), MakePointLParam(-1, -1));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    grid->put_SelectedRow(2);
    grid->put_SelectedCol(1);
    SendMessageW(window, WM_CONTEXTMENU, WPARAM(HandleNumber(window)), MakePointLParam(-1, -1));
    // Column 1 starts at 40, and row 2 ends after the header and three rows, four row heights
    // down.
    POINT corner{40, rowHeight * 4};
    ClientToScreen(window, &corner);
    SendMessageW(window, WM_CONTEXTMENU, WPARAM(HandleNumber(window)), MakePointLParam(300, 400));
    // Row 2 is now above the top row, so the fourth message raises no event and the log holds
    // three entries.
    grid->put_TopRow(10);
    SendMessageW(window, WM_CONTEXTMENU, WPARAM(HandleNumber(window)), MakePointLParam(-1, -1));
    const std::vector<std::string> expected{
        "ContextMenu(" + std::to_string(origin.x) + "," + std::to_string(origin.y) + ")",
        "ContextMenu(" + std::to_string(corner.x) + "," + std::to_string(corner.y) + ")",
        "ContextMenu(300,400)",
    };
    EXPECT_EQ(container.log, expected) << "no event for a current cell scrolled away";
}

TEST_F(GridInputTest, BorderIsTheWindowsStaticEdge)
{
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    grid->put_Border(VARIANT_FALSE);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    grid->put_Border(VARIANT_TRUE);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    // The grid claims arrows and characters but not Tab or all keys, so Tab still moves on through
    // the dialog. An open editor answers differently and claims all keys for Enter and Escape.
    EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(GridInputTest, ColourChangesAndFontsLeaveNoDrawingObjectsBehind)
{
    // The count covers the whole handle table, so brushes or pens made anew for a colour change
    // without freeing the old ones would raise it, up to twenty times over.
    const std::size_t before = rux::win::HandleTable::Instance().Count();
    for (int i = 0; i < 20; ++i)
        SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(rux::win::HandleTable::Instance().Count(), before);
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(window, WM_SETFONT, WPARAM(HandleNumber(font)), TRUE);
    EXPECT_EQ(HFONT(HandleFromNumber<HFONT>(std::uint32_t(SendMessageW(window, WM_GETFONT, 0, 0)))), font);
    // The grid goes first, while the font is still selected for it. DeleteObject succeeds only on
    // a live handle, so it would fail if the grid had deleted the font.
    grid.Release();
    EXPECT_TRUE(DeleteObject(font)) << "a font handed to the grid stays its sender's";
}

} // namespace
} // namespace rux::simplegrid::testing
