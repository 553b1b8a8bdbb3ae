/*
 * Paints small task trees into a 300 x 200 memory canvas and reads single pixels back to see which
 * layer ended on top. The fixture joins a painter, two glyph sources and a canvas to the shared
 * tree fixture; a test adds rows, sets the selection, calls Paint and then samples. Item
 * coordinates are content coordinates, so the tree's vertical offset is subtracted before a pixel
 * is read. The cell drawer test builds a model of its own, because the shared columns have no
 * drawers.
 */
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"

#include "chart/control/tasktree/TaskTreePainter.h"
#include "platform/gdi/tests/MemoryCanvas.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace rux::control {

using namespace tests;

namespace {

// No two of these colours are equal, so one pixel tells which layer was painted last at that
// point.
constexpr COLORREF kSelection = RGB(0x64, 0x64, 0xFF);
constexpr COLORREF kFocusFrame = RGB(0x8C, 0x8C, 0xFF);
constexpr COLORREF kColumnFrame = RGB(0xAA, 0xAA, 0xAA);
constexpr COLORREF kPriorityColumn = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kTreeLine = RGB(0xC8, 0xC8, 0xC8);
constexpr COLORREF kCollapsedGlyph = RGB(0, 0xC0, 0);
constexpr COLORREF kExpandedGlyph = RGB(0xC0, 0, 0xC0);
// The widths 30 + 30 + 35 + 35 set by TreeFixture add up to this; change them together.
constexpr int kTreeLeft = 130; // the name column starts after the four icon columns

// An 11 x 11 glyph of one colour in a memory device context of its own.
class Glyph {
public:
    explicit Glyph(COLORREF color) : canvas_(11, 11) { canvas_.Fill(color); }
    HDC Dc() const { return canvas_.Dc(); }

private:
    MemoryCanvas canvas_;
};

// Fills every cell it is asked to draw and remembers which.
struct FillingDrawer : ITaskTreeCellDrawer {
    std::vector<std::pair<std::wstring, int>> cells;
    // FillRect leaves out the right and bottom edges, so a cell ending at x 29 turns red up to x
    // 28.
    void DrawCell(TaskTreeItem& item, int column, const RECT& cell, HDC dc) override
    {
        cells.emplace_back(item.Name(), column);
        HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0, 0));
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
};

struct PainterFixture : TreeFixture {
    Glyph collapsed{kCollapsedGlyph};
    Glyph expanded{kExpandedGlyph};
    TaskTreePainter painter;
    MemoryCanvas canvas{300, 200};

    TaskTreeLook Look() const
    {
        // The look borrows the glyphs' device contexts. They belong to the fixture, so they stay
        // valid through Paint.
        TaskTreeLook look;
        look.collapsedGlyph = collapsed.Dc();
        look.expandedGlyph = expanded.Dc();
        look.selectionWidth = 300;
        return look;
    }
    void Paint() { painter.Paint(canvas.Dc(), tree, Look(), 300, 200); }
    // Client y of a row's middle.
    int Middle(const TaskTreeItem& item) const { return item.Middle() - tree.VerticalOffset(); }
    COLORREF At(int x, int y) const { return canvas.Pixel(x, y); }
};

TEST(TaskTreePainterTest, SelectionBarsFocusFrameAndColumns)
{
    PainterFixture t;
    TaskTreeItem& a = t.Add(L"a");
    TaskTreeItem& b = t.Add(L"b");
    TaskTreeItem& c = t.Add(L"c");
    t.tree.SelectItem(&a);
    t.tree.SelectItem(&c, true); // c is the focus, a stays selected
    t.Paint();

    // Rows are 18 pixels high from content y 10, so the third row starts at 46 and shows at y 62.
    const int cTop = c.Top() - t.tree.VerticalOffset();
    EXPECT_EQ(t.At(15, t.Middle(a)), kSelection) << "a selected row's bar runs under the icon columns";
    EXPECT_EQ(t.At(280, t.Middle(a)), kSelection) << "and is not covered by the row background";
    EXPECT_EQ(t.At(15, t.Middle(b)), kPriorityColumn);
    EXPECT_EQ(t.At(280, t.Middle(b)), kWhite);
    EXPECT_EQ(t.At(280, cTop), kFocusFrame) << "the focus row is framed";
    EXPECT_EQ(t.At(280, cTop + 1), kSelection);
    // The three rows end at y 80, so y 150 samples the empty area; x 29 is the last pixel of the
    // first column.
    EXPECT_EQ(t.At(29, 150), kColumnFrame) << "column frames are drawn over the bars and the columns";
    EXPECT_EQ(t.At(29, t.Middle(a)), kColumnFrame);
    EXPECT_EQ(t.At(15, 150), kPriorityColumn);
    EXPECT_EQ(t.At(250, 8), GetSysColor(COLOR_BTNFACE)) << "the header";
    EXPECT_EQ(t.At(250, 15), GetSysColor(COLOR_BTNSHADOW));
}

TEST(TaskTreePainterTest, GlyphsAndTreeLines)
{
    PainterFixture t;
    TaskTreeItem& open = t.Add(L"open");
    TaskTreeItem& child1 = t.Add(L"x", &open);
    TaskTreeItem& child2 = t.Add(L"y", &open);
    TaskTreeItem& shut = t.Add(L"shut");
    t.Add(L"z", &shut);
    shut.SetCollapsed(true);
    // Without this the row added last would keep its selection bar, and the white and line colours
    // could not be told from it.
    t.tree.SelectItem(nullptr);
    t.Paint();

    // The glyph starts 4 pixels into the name column and is 11 wide, so 4 + 5 = 9 is its centre;
    // the parent's line runs at the same x.
    EXPECT_EQ(t.At(kTreeLeft + 9, t.Middle(open)), kExpandedGlyph);
    EXPECT_EQ(t.At(kTreeLeft + 9, t.Middle(shut)), kCollapsedGlyph);
    EXPECT_EQ(t.At(kTreeLeft + 9, t.Middle(child1)), kTreeLine) << "the parent's line runs down to its last child";
    EXPECT_EQ(t.At(kTreeLeft + 9, t.Middle(child2)), kTreeLine);
    EXPECT_EQ(t.At(kTreeLeft + 9, t.Middle(child2) + 2), kWhite) << "and stops there";
    // x 142 lies between the parent's line at 139 and the child's indent at 145.
    EXPECT_EQ(t.At(kTreeLeft + 15 - 3, t.Middle(child1)), kTreeLine) << "a child's branch line";
    // Glyph rectangles are recorded for hit tests, relative to the name column.
    EXPECT_EQ(shut.GlyphRect().left, 4);
    EXPECT_EQ(shut.GlyphRect().top, shut.Middle() - 5);
}

TEST(TaskTreePainterTest, CellDrawersGetOnlyVisibleColumnsOfRowsInTheClientArea)
{
    PainterFixture t;
    FillingDrawer drawer;
    TaskTreeModel drawn{t.owner, t.owner, t.surface};
    drawn.SetClientSize(300, 200);
    drawn.Columns().Add(L"sPrior", 30, false, 0xF0F0F0, &drawer);
    drawn.Columns().Add(L"sLink", 30, false, 0xFFFFFF, &drawer);
    drawn.Columns().Add(L"sTree", 1000, true, 0xFFFFFF, nullptr);
    // Hiding the first column shifts the link column to x 0 to 30, but the drawer still receives
    // its original index 1.
    drawn.Columns().SetVisible(0, false);
    for (int index = 0; index < 40; ++index)
        drawn.Roots().AddItem(L"r" + std::to_wstring(index));
    drawn.SelectItem(nullptr);
    // Adding rows scrolls the newest into view, so the tree is moved back to the top before
    // painting.
    drawn.ScrollVertically(SB_THUMBPOSITION, 0);
    t.painter.Paint(t.canvas.Dc(), drawn, t.Look(), 300, 200);

    // Rows start at content y 10, shown 16 pixels lower: 200 pixels reach ten of them.
    ASSERT_FALSE(drawer.cells.empty());
    for (const auto& [name, column] : drawer.cells)
        EXPECT_EQ(column, 1) << "a hidden column's cells are not drawn";
    EXPECT_EQ(drawer.cells.front().first, L"r0");
    EXPECT_EQ(drawer.cells.back().first, L"r9");
    // The link column moved to the left edge; its cell stops one pixel short of its right edge.
    const int y = drawn.Row(3).Middle() - drawn.VerticalOffset();
    EXPECT_EQ(t.At(28, y), RGB(0xFF, 0, 0));
    EXPECT_NE(t.At(29, y), RGB(0xFF, 0, 0));
}

TEST(TaskTreePainterTest, InkRowsAreCopiedAndAndedOnSelectedRows)
{
    PainterFixture t;
    TaskTreeItem& plain = t.Add(L"plain");
    TaskTreeItem& ink = t.Add(L"ink");
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 40, 20);
    HGDIOBJ old = SelectObject(screen, picture);
    HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
    const RECT all{0, 0, 40, 20};
    FillRect(screen, &all, red);
    DeleteObject(red);
    // A bitmap can be selected into one device context at a time, so it is released here before
    // the painter needs it.
    SelectObject(screen, old);
    DeleteDC(screen);
    ink.SetBitmap(picture);

    t.tree.SelectItem(&plain);
    t.Paint();
    const int x = kTreeLeft + 18 + 5;
    const int y = ink.Top() - t.tree.VerticalOffset() + 5;
    EXPECT_EQ(t.At(x, y), RGB(0xFF, 0, 0)) << "copied on an unselected row";

    t.tree.SelectItem(&ink);
    t.Paint();
    // Red FF,00,00 ANDed channel by channel with the bar's 64,64,FF leaves 64,00,00.
    EXPECT_EQ(t.At(x, y), RGB(0x64, 0, 0)) << "combined with the selection bar on a selected row";
}

} // namespace

} // namespace rux::control
