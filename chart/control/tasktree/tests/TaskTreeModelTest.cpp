/*
 * Drives the tree model against the test doubles' owner and surface and checks layout, selection,
 * keys, columns and scrolling. Many tests compare Rows(), which writes the visible rows in order,
 * with * after a selected row and ! after the focus; the owner's log adds a letter for each call
 * it records. The numbers follow from rows 18 pixels high starting at 10, a header of 16 pixels
 * and a client area of 300 by 200.
 */
#include "chart/control/tasktree/tests/TaskTreeTestDoubles.h"

#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rux::control {

using namespace tests;

namespace {

// a, with children a1 and a2 (a2 with child a21), then b.
struct SmallTree : TreeFixture {
    // Adding a row selects it, and the members are initialised in this order, so a fresh tree
    // starts with b, the last one, selected and focused.
    TaskTreeItem& a = Add(L"a");
    TaskTreeItem& a1 = Add(L"a1", &a);
    TaskTreeItem& a2 = Add(L"a2", &a);
    TaskTreeItem& a21 = Add(L"a21", &a2);
    TaskTreeItem& b = Add(L"b");
};

TEST(TaskTreeLayoutTest, RowsAreTheShownItemsDepthFirstBelowExpandedParents)
{
    SmallTree t;
    EXPECT_EQ(t.Rows(), L"a a1 a2 a21 b*! ");
    EXPECT_EQ(t.a.Top(), 10);
    // a21 is row 3, so 3 * 18 = 54 pixels of rows lie above it; at level 2 it is indented by 2 *
    // 15 = 30.
    EXPECT_EQ(t.a21.Top(), 10 + 3 * 18);
    EXPECT_EQ(t.a21.X(), 30);
    EXPECT_EQ(t.a.LastChildMiddle(), t.a2.Middle());
    EXPECT_EQ(t.tree.ContentBottom(), 10 + 5 * 18);

    t.a2.SetCollapsed(true);
    EXPECT_EQ(t.Rows(), L"a a1 a2 b*! ");
    EXPECT_EQ(t.owner.log, "C");

    // Hiding a takes its whole subtree out of the rows, although only a itself is marked.
    t.a.SetShown(false);
    EXPECT_EQ(t.Rows(), L"b*! ");
    t.tree.SelectItem(&t.b);
    t.a.SetShown(true);
    EXPECT_EQ(t.Rows(), L"a a1 a2 b*! ") << "a filtered task shown again is not selected";
}

// A renamed row is drawn again where it is; a row whose height changes (an ink
// name and back) moves the rows below it, and hiding or showing a row lays the
// rows out again.
TEST(TaskTreeLayoutTest, ARenamedRowStaysAndAChangedHeightMovesTheRowsBelow)
{
    SmallTree t;
    const int repaints = t.surface.repaints;
    t.a2.SetText(L"a2 renamed");
    EXPECT_EQ(t.Rows(), L"a a1 a2 renamed a21 b*! ");
    EXPECT_EQ(t.a21.Top(), 10 + 3 * 18);
    EXPECT_EQ(t.surface.repaints, repaints + 1);

    // SetBitmap makes a1 an ink row even with a null bitmap, and its height becomes
    // InkRowMinHeight; a2 then starts below one plain row and one ink row.
    t.a1.SetBitmap(nullptr);
    EXPECT_EQ(t.a2.Top(), 10 + 18 + TaskTreeItem::InkRowMinHeight);
    EXPECT_EQ(t.tree.ContentBottom(), 10 + 4 * 18 + TaskTreeItem::InkRowMinHeight);
    t.a1.SetText(L"a1 again");
    EXPECT_EQ(t.a2.Top(), 10 + 2 * 18);
    EXPECT_EQ(t.tree.ContentBottom(), 10 + 5 * 18);

    t.a21.SetShown(false);
    EXPECT_EQ(t.Rows(), L"a a1 again a2 renamed b*! ");
    t.a21.SetText(L"hidden rename");
    t.a21.SetShown(true);
    EXPECT_EQ(t.Rows(), L"a a1 again a2 renamed hidden rename b*! ");
    EXPECT_EQ(t.b.Top(), 10 + 4 * 18);
}

TEST(TaskTreeLayoutTest, AddingSelectsTheNewRowUnlessItsParentIsCollapsed)
{
    SmallTree t;
    t.a2.SetCollapsed(true);
    // The new item lies under a collapsed parent and has no row, so b keeps selection and focus.
    t.Add(L"hidden", &t.a2);
    EXPECT_EQ(t.Rows(), L"a a1 a2 b*! ");
    // The row comes after a2, whose two children stay hidden, and takes the selection over from b.
    t.Add(L"new", &t.a);
    EXPECT_EQ(t.Rows(), L"a a1 a2 new*! b ");
    EXPECT_EQ(t.tree.SelectionCount(), 1);
}

TEST(TaskTreeLayoutTest, RemovingTheFocusSelectsTheRowTakingItsPlace)
{
    SmallTree t;
    t.tree.SelectItem(&t.a1);
    t.a.Children().RemoveItem(t.a1);
    EXPECT_EQ(t.Rows(), L"a a2*! a21 b ");
    t.tree.SelectItem(&t.b);
    // b was the last row, so no row moves into its place and the one above takes the focus.
    t.tree.Roots().RemoveItem(t.b);
    EXPECT_EQ(t.Rows(), L"a a2 a21*! ") << "the new last row";

    // The focus inside a removed subtree goes with it.
    const int a21 = t.a21.Id();
    // a21 goes away along with a, which is why its id was copied before.
    t.tree.Roots().RemoveItem(t.a);
    EXPECT_EQ(t.tree.RowCount(), 0);
    EXPECT_EQ(t.tree.CurrentFocus(), nullptr);
    EXPECT_EQ(t.tree.FindItem(a21), nullptr);
}

TEST(TaskTreeLayoutTest, ItemsAreFoundByIdAcrossAddsMovesAndRemovals)
{
    SmallTree t;
    for (TaskTreeItem* item : {&t.a, &t.a1, &t.a2, &t.a21, &t.b})
        EXPECT_EQ(t.tree.FindItem(item->Id()), item);
    // Looked up once, then changed: later lookups see the change.
    const int a2 = t.a2.Id(), a21 = t.a21.Id();
    // The ids were copied first, because a2 and its child a21 can no longer be asked once a2 is
    // removed.
    t.tree.MoveItem(t.b, t.a1.Children(), 0);
    EXPECT_EQ(t.tree.FindItem(t.b.Id()), &t.b);
    t.a.Children().RemoveItem(t.a2);
    EXPECT_EQ(t.tree.FindItem(a2), nullptr);
    EXPECT_EQ(t.tree.FindItem(a21), nullptr);
    TaskTreeItem& late = t.Add(L"late", &t.a1);
    EXPECT_EQ(t.tree.FindItem(late.Id()), &late);
    EXPECT_EQ(t.tree.FindItem(t.a1.Id()), &t.a1);
    const int kept = t.a.Id();
    t.tree.Clear();
    EXPECT_EQ(t.tree.FindItem(kept), nullptr);
}

TEST(TaskTreeLayoutTest, MovingAnItemRelinksItUnderItsNewParent)
{
    SmallTree t;
    // Index 0 puts b before a21. It keeps selection and focus through the move, and its level
    // follows from a (0) and a2 (1).
    t.tree.MoveItem(t.b, t.a2.Children(), 0);
    EXPECT_EQ(t.Rows(), L"a a1 a2 b*! a21 ");
    EXPECT_EQ(t.b.Parent(), &t.a2);
    EXPECT_EQ(t.b.Level(), 2);
}

TEST(TaskTreeLayoutTest, BulkChangesWithRedrawOffAreLaidOutOnce)
{
    TreeFixture t;
    t.tree.SetRedraw(false);
    for (int index = 0; index < 20000; ++index)
        t.Add(L"row");
    EXPECT_EQ(t.tree.FocusItem(), nullptr) << "no focus answer while redraw is off";
    t.tree.SetRedraw(true);
    ASSERT_EQ(t.tree.RowCount(), 20000);
    EXPECT_EQ(t.tree.SelectionCount(), 1);
    EXPECT_EQ(t.tree.FocusItem(), &t.tree.Row(19999));
}

TEST(TaskTreeLayoutTest, FocusRowsRemovedWithRedrawOffAreReplacedOnceDrawingResumes)
{
    // An undo of a large paste removes the pasted rows one by one, the focus among them.
    TreeFixture t;
    t.tree.SetRedraw(false);
    t.Add(L"a");
    std::vector<TaskTreeItem*> pasted;
    for (int index = 0; index < 5000; ++index)
        pasted.push_back(&t.Add(L"x"));
    t.Add(L"b");
    t.tree.SetRedraw(true);
    t.tree.SelectItem(pasted.front());
    t.tree.SetRedraw(false);
    // The focus was row 1. When the 5,000 rows are gone, row 1 is b, so b becomes the focus.
    for (TaskTreeItem* item : pasted)
        t.tree.Roots().RemoveItem(*item);
    EXPECT_EQ(t.tree.FocusItem(), nullptr);
    t.tree.SetRedraw(true);
    EXPECT_EQ(t.Rows(), L"a b*! ") << "the row that took the removed focus's place";
}

TEST(TaskTreeLayoutTest, ADocumentReadWithRedrawOffStartsAtTheTop)
{
    TreeFixture t;
    // Scrolled down to a task added at the end, as a document being edited is.
    for (int index = 0; index < 50; ++index)
        t.Add(L"old");
    ASSERT_GT(t.tree.VerticalPosition(), 0);
    t.tree.Clear();

    t.tree.SetRedraw(false);
    TaskTreeItem& first = t.Add(L"first");
    t.tree.StartAtTopWhenDrawn();
    for (int index = 0; index < 40; ++index)
        t.Add(L"child", &first);
    // Without the request made above, the focus would go to the last row added, row 40 after first
    // and its 40 children; now first gets it.
    t.tree.SetRedraw(true);
    EXPECT_EQ(t.tree.VerticalPosition(), 0);
    EXPECT_EQ(t.tree.VerticalOffset(), -TaskTreeModel::HeaderHeight);
    EXPECT_EQ(t.tree.FocusItem(), &first);
    EXPECT_EQ(t.tree.SelectionCount(), 1);
    EXPECT_FALSE(t.tree.Row(40).IsSelected()) << "the last item read is no longer selected";

    // Only that one resumption: tasks the user adds later, in bulk or one by one, take the focus.
    t.tree.StartAtTopWhenDrawn();
    t.tree.SetRedraw(false);
    // The request above was made with redraw on and does not carry over to this resumption, so the
    // new last row is focused and scrolled to.
    TaskTreeItem& pasted = t.Add(L"pasted");
    t.tree.SetRedraw(true);
    EXPECT_EQ(t.tree.FocusItem(), &pasted);
    EXPECT_GT(t.tree.VerticalPosition(), 0);
}

// Items nested far deeper than the call stack could follow one call per level:
// laid out, collapsed, expanded, partly removed and destroyed with the tree.
TEST(TaskTreeLayoutTest, ATreeNestedAHundredThousandLevelsIsWalkedAndDestroyedWithoutRecursion)
{
    constexpr int kDepth = 100000;
    auto t = std::make_unique<TreeFixture>();
    t->tree.SetRedraw(false);
    TaskTreeItem* top = &t->Add(L"top");
    TaskTreeItem* second = &t->Add(L"second", top);
    TaskTreeItem* deepest = second;
    // top is level 0 and second level 1; the loop adds levels 2 to 99,999. That makes 100,000
    // nested items, and other brings the rows to 100,001.
    for (int level = 2; level < kDepth; ++level)
        deepest = &t->Add(L"deep", deepest);
    t->Add(L"other");
    t->tree.SetRedraw(true);
    ASSERT_EQ(t->tree.RowCount(), kDepth + 1);
    EXPECT_EQ(deepest->Level(), kDepth - 1);
    EXPECT_EQ(deepest->X(), 15 * (kDepth - 1));

    t->tree.SelectItem(deepest);
    t->tree.SelectItem(top);
    t->tree.KeyDown(VK_SUBTRACT, {}, false);
    EXPECT_EQ(t->Rows(), L"top*! other ");
    t->tree.KeyDown(VK_MULTIPLY, {}, false);
    ASSERT_EQ(t->tree.RowCount(), kDepth + 1);

    top->Children().RemoveItem(*second);
    EXPECT_EQ(t->Rows(), L"top*! other ");
    t->tree.SetRedraw(false);
    // deepest went away with second, so the first round hangs its item on top instead of following
    // the old pointer.
    for (int level = 1; level < kDepth; ++level)
        deepest = &t->Add(L"deep", level == 1 ? top : deepest);
    t->tree.SetRedraw(true);
    EXPECT_EQ(t->tree.RowCount(), kDepth + 1);
    // The tree was rebuilt to full depth above, so its destruction is put to the test too.
    t.reset();
}

TEST(TaskTreeSelectionTest, ClicksWithShiftAndCtrl)
{
    SmallTree t;
    const auto rowY = [&t](int row) { return t.tree.Row(row).Top() - t.tree.VerticalOffset() + 2; };
    t.tree.ClickSelect({}, rowY(1));
    EXPECT_EQ(t.Rows(), L"a a1*! a2 a21 b ");
    t.tree.ClickSelect({false, true}, rowY(3));
    EXPECT_EQ(t.Rows(), L"a a1*! a2* a21* b ") << "Shift selects the range and keeps the focus";
    t.tree.ClickSelect({true, false}, rowY(4));
    EXPECT_EQ(t.Rows(), L"a a1* a2* a21* b*! ");
    t.tree.ClickSelect({true, false}, rowY(2));
    EXPECT_EQ(t.tree.SelectionCount(), 4) << "Ctrl+click on a selected row does not list it twice";
    // The rows end at 100, so y 190 hits none: the click answers false and clears selection and
    // focus, which counts as the fifth selection change.
    EXPECT_FALSE(t.tree.ClickSelect({}, 190));
    EXPECT_EQ(t.Rows(), L"a a1 a2 a21 b ");
    EXPECT_EQ(t.owner.selectionChanges, 5);
}

TEST(TaskTreeSelectionTest, GlyphTogglesCollapse)
{
    SmallTree t;
    // Horizontally the glyph rectangle counts from the left of the name column, vertically from
    // the top of the content. With 4 to 13 set, an x of 6 hits it and 40 misses.
    t.tree.Row(0).SetGlyphRect(RECT{4, t.a.Middle() - 5, 13, t.a.Middle() + 4});
    const int treeLeft = t.tree.Columns().At(4).left;
    EXPECT_TRUE(t.tree.ToggleAtGlyph(treeLeft + 6, t.a.Middle() - t.tree.VerticalOffset()));
    EXPECT_TRUE(t.a.IsCollapsed());
    EXPECT_EQ(t.Rows(), L"a b*! ");
    EXPECT_FALSE(t.tree.ToggleAtGlyph(treeLeft + 40, t.a.Middle() - t.tree.VerticalOffset()));
}

TEST(TaskTreeKeysTest, KeyStages)
{
    struct Case {
        const char* name;
        UINT key;
        TaskTreeKeys keys;
        std::wstring rows;
        std::string log;
    };
    // Each case starts from a fresh tree with a2 selected. In the log c, x and v are copy, cut and
    // paste, K is the key reported to the owner and C a collapse change. The three clipboard cases
    // log no K, so they end before that stage.
    const Case cases[] = {
        {"Ctrl+C copies and ends the handling", 'C', {true, false}, L"a a1 a2*! a21 b ", "c"},
        {"Shift+Delete cuts", VK_DELETE, {false, true}, L"a a1 a2*! a21 b ", "x"},
        {"Shift+Insert pastes", VK_INSERT, {false, true}, L"a a1 a2*! a21 b ", "v"},
        {"Home selects the first row", VK_HOME, {}, L"a*! a1 a2 a21 b ", "K"},
        {"End selects the last row", VK_END, {}, L"a a1 a2 a21 b*! ", "K"},
        {"Up selects the row before", VK_UP, {}, L"a a1*! a2 a21 b ", "K"},
        {"Down selects the row after", VK_DOWN, {}, L"a a1 a2 a21*! b ", "K"},
        {"Ctrl+Up selects the parent", VK_UP, {true, false}, L"a*! a1 a2 a21 b ", "K"},
        {"Left collapses and tells the owner", VK_LEFT, {}, L"a a1 a2*! b ", "KC"},
        {"Ctrl+A selects all", 'A', {true, false}, L"a* a1* a2* a21* b*! ", "K"},
    };
    for (const Case& row : cases) {
        SmallTree t;
        t.tree.SelectItem(&t.a2);
        t.owner.log.clear();
        t.tree.KeyDown(row.key, row.keys, false);
        EXPECT_EQ(t.Rows(), row.rows) << row.name;
        EXPECT_EQ(t.owner.log, row.log) << row.name;
    }
}

TEST(TaskTreeKeysTest, CollapseAndExpandKeysWorkOnTheWholeSubtree)
{
    SmallTree t;
    // The flag alone moves no rows, so Relayout has to follow.
    t.a2.SetCollapsedFlag(true);
    t.tree.Relayout();
    t.tree.SelectItem(&t.a);
    // The owner hears of every key that shows or hides rows (C), as of a click on the glyph, and of no other.
    auto press = [&](UINT key) {
        t.owner.log.clear();
        t.tree.KeyDown(key, {}, false);
        return t.owner.log;
    };
    EXPECT_EQ(press(VK_MULTIPLY), "KC");
    EXPECT_EQ(t.Rows(), L"a*! a1 a2 a21 b ");
    EXPECT_EQ(press(VK_MULTIPLY), "K");
    // With true the selection is extended: a21 and then a are selected, so the collapse has a
    // selected row to hide.
    t.tree.SelectRow(3, true);
    t.tree.SelectItem(&t.a, true);
    EXPECT_EQ(press(VK_SUBTRACT), "KC");
    EXPECT_EQ(t.Rows(), L"a*! b ");
    EXPECT_FALSE(t.a21.IsSelected()) << "collapsing deselects the hidden rows";
    EXPECT_EQ(press(VK_LEFT), "K");
    EXPECT_EQ(press(VK_ADD), "KC");
    EXPECT_EQ(t.Rows(), L"a*! a1 a2 a21 b ");
    EXPECT_EQ(press(VK_RIGHT), "K");
    t.a2.SetCollapsedFlag(true);
    t.tree.Relayout();
    EXPECT_EQ(press(VK_RIGHT), "KC") << "a collapsed descendant opens";
    EXPECT_EQ(t.Rows(), L"a*! a1 a2 a21 b ");
}

TEST(TaskTreeKeysTest, EmptyTreeIgnoresNavigation)
{
    TreeFixture t;
    for (UINT key : {VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_LEFT, VK_F2})
        t.tree.KeyDown(key, {}, false);
    EXPECT_EQ(t.tree.CurrentFocus(), nullptr);
    EXPECT_EQ(t.owner.selectionChanges, 0);
}

TEST(TaskTreeKeysTest, PagesMoveTheFocusByTheClientHeight)
{
    TreeFixture t;
    for (int index = 0; index < 40; ++index)
        t.Add(L"r");
    t.tree.SelectRow(0, false);
    t.tree.KeyDown(VK_NEXT, {}, false);
    EXPECT_EQ(t.tree.RowOf(*t.tree.CurrentFocus()), 12); // 200 pixels of 18-pixel rows
    t.tree.KeyDown(VK_PRIOR, {}, false);
    EXPECT_EQ(t.tree.RowOf(*t.tree.CurrentFocus()), 0);
}

TEST(TaskTreeColumnsTest, HidingKeepsTheWidthToRestore)
{
    TreeFixture t;
    t.tree.SetColumnVisible(0, false);
    // Column 0 was 30 wide; at width 0 the name column moves from 130 to 100.
    EXPECT_EQ(t.tree.Columns().At(0).right, 0);
    EXPECT_EQ(t.tree.Columns().At(4).left, 100);
    // Dragging the hidden column's neighbour does not change what is restored.
    ASSERT_TRUE(t.tree.BeginColumnResize(30, 5));
    // The edge at 30 is now that of column 1. Dragged to 50 and pushed right by the restored 30,
    // it ends at 80.
    t.tree.DragColumnEdge(50);
    t.tree.EndColumnResize();
    t.tree.SetColumnVisible(0, true);
    EXPECT_EQ(t.tree.Columns().At(0).right, 30);
    EXPECT_EQ(t.tree.Columns().At(1).right, 80);
    t.tree.SetColumnVisible(4, false);
    EXPECT_TRUE(t.tree.Columns().IsVisible(4)) << "the name column cannot be hidden";
    EXPECT_FALSE(t.tree.Columns().IsVisible(7));
}

TEST(TaskTreeColumnsTest, EdgesAreDraggedNoNarrowerThanTenPixels)
{
    TreeFixture t;
    EXPECT_FALSE(t.tree.BeginColumnResize(29, 20)) << "below the header";
    ASSERT_TRUE(t.tree.BeginColumnResize(29, 10));
    // The edge stops at 10 instead of 2, so column 0 loses 20 pixels and the name column moves
    // from 130 to 110.
    t.tree.DragColumnEdge(2);
    EXPECT_EQ(t.tree.Columns().At(0).right, 10);
    EXPECT_EQ(t.tree.Columns().At(4).left, 110);
    EXPECT_TRUE(t.tree.HoverHeader(108, 3));
    EXPECT_FALSE(t.tree.HoverHeader(108, 20));
}

TEST(TaskTreeScrollTest, ScrollBarStepsAreWholeRowsAndTheWheelIsNot)
{
    TreeFixture t;
    for (int index = 0; index < 50; ++index)
        t.Add(L"r");
    t.tree.SelectRow(0, false);
    // 100 is rounded down to five whole rows, 5 * 18 = 90; the offset is less by the header's 16.
    t.tree.ScrollVertically(SB_THUMBTRACK, 100);
    EXPECT_EQ(t.tree.VerticalPosition(), 90);
    EXPECT_EQ(t.tree.VerticalOffset(), 74);
    t.tree.ScrollVertically(SB_LINEDOWN, 0);
    EXPECT_EQ(t.tree.VerticalPosition(), 108);
    // The wheel moves by 120 pixels without rounding: 108 + 120 = 228, which is no multiple of 18.
    t.tree.ScrollByWheel(-120);
    EXPECT_EQ(t.tree.VerticalPosition(), 228);
    t.tree.ScrollVertically(SB_PAGEDOWN, 0);
    EXPECT_EQ(t.tree.VerticalPosition() % 18, 0);
    // A position past the end is limited to the maximum, then rounded down to a whole row.
    t.tree.ScrollVertically(SB_THUMBTRACK, 100000);
    EXPECT_EQ(t.tree.VerticalPosition(), t.tree.VerticalMaximum() - t.tree.VerticalMaximum() % 18);
    EXPECT_EQ(t.owner.log, "SSSSS");
    t.tree.ScrollHorizontally(SB_LINEDOWN, 0);
    EXPECT_EQ(t.tree.HorizontalOffset(), 5);
    EXPECT_EQ(t.surface.horizontalMaximum, 1130 - 300);
}

TEST(TaskTreeScrollTest, FocusIsScrolledIntoView)
{
    TreeFixture t;
    for (int index = 0; index < 50; ++index)
        t.Add(L"r");
    t.tree.SelectRow(30, false);
    const TaskTreeItem& focus = t.tree.Row(30);
    // Row 30 spans 550 to 568; it has to lie between the header's lower edge at 16 and the
    // client's at 200.
    EXPECT_LE(focus.Bottom() - t.tree.VerticalOffset(), 200);
    EXPECT_GE(focus.Top() - t.tree.VerticalOffset(), 16);
    t.tree.SelectRow(0, false);
    // Scrolling up goes just far enough: position 10 is offset -6, which puts row 0, at 10, right
    // under the header at 16.
    EXPECT_EQ(t.tree.VerticalPosition(), 10);
}

} // namespace

} // namespace rux::control
