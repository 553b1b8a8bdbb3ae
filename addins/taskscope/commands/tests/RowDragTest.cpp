// Dragging rows of the project view: where each drop zone puts the task in the
// tree, the hit test's zones, and the drag's marks, cursor and cancelling.

#include "addins/taskscope/commands/DraggedTaskMove.h"
#include "addins/taskscope/commands/tests/CommandFixture.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "platform/base/ModuleInstance.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"

namespace rux::taskscope::tests {

namespace {

using Names = std::vector<std::wstring>;

// The key state is shared by the whole process, so Ctrl is released both before and after each
// test. Otherwise a test that ends with it held would start drags in the next one.
class RowDragTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        HoldCtrl(false);
    }
    void TearDown() override
    {
        HoldCtrl(false);
        CommandFixture::TearDown();
    }

    static void HoldCtrl(bool down) { rux::win::InputState::Instance().SetKeyDown(VK_CONTROL, down); }

    // Rows: 1 A, 2 B, 3 C, 4 D (expanded group), 5 D1, 6 D2, 7 D3, 8 E; 9 is the blank row.
    void BuildTree()
    {
        AddTask(nullptr, L"A");
        AddTask(nullptr, L"B");
        AddTask(nullptr, L"C");
        CComPtr<ITask> d = AddTask(nullptr, L"D");
        AddTask(d, L"D1");
        AddTask(d, L"D2");
        AddTask(d, L"D3");
        AddTask(nullptr, L"E");
        ASSERT_EQ(OnFileOpen(*context), S_OK);
        // The blank row is not counted, so it is row Count() + 1.
        ASSERT_EQ(context->rows.Count(), 8);
    }

    // The pixel row of a row's top edge, relative to the sheet (96 pixels per inch in tests).
    LONG TopOf(LONG row) const
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        context->sheet->GetCellPos(1, row, &x, &y, &width, &height);
        // The sheet answers in twips, 1440 to the inch: 300 twips become 300 * 96 / 1440 = 20
        // pixels.
        return y * 96 / 1440;
    }
    LONG HeightOf(LONG row) const
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        context->sheet->GetCellPos(1, row, &x, &y, &width, &height);
        return height * 96 / 1440;
    }
    // The middle of the first column, so that only the vertical position decides what a test point
    // hits.
    LONG X() const
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        context->sheet->GetCellPos(1, 1, &x, &y, &width, &height);
        return (x + width / 2) * 96 / 1440;
    }
    // Body lies two pixels above the row's lower edge and Gap one pixel below its top. The gap
    // zone covers offsets 0 to 5 from the top, so the two points fall into different zones.
    LONG Body(LONG row) const { return TopOf(row) + HeightOf(row) - 2; }
    LONG Gap(LONG row) const { return TopOf(row) + 1; }

    // Reading a colour moves the sheet's current cell to column 2 of the row, although the method
    // is const.
    OLE_COLOR BackColorOf(LONG row) const
    {
        context->sheet->put_Col(2);
        context->sheet->put_Row(row);
        OLE_COLOR color = 0;
        context->sheet->get_BackColor(&color);
        return color;
    }
    // The sheet has 15 here at rest and 0 from the mouse press until the drag ends, so this shows
    // whether the drag has restored it.
    LONG BlockOptions() const
    {
        LONG options = 0;
        context->sheet->get_SelectBlockOptions(&options);
        return options;
    }
};

// Each leading space is one level in the tree, so a move in or out of a group changes the text as
// well as the order.
const Names kStart{L"A", L"B", L"C", L"D", L" D1", L" D2", L" D3", L"E"};

// Source and target are sheet rows, with 0 for the header. With onto false the drop is into the
// gap above the target row, so target 3 means between rows 2 and 3.
struct DropCase {
    const char* what;
    LONG source;
    LONG target;
    bool onto;
    Names expected;
};

TEST_F(RowDragTest, EveryDropZonePutsTheTaskWhereItsMarkShowed)
{
    // The gap above a row belongs with the row before it. D1 dropped above row 8 follows D3 and
    // stays in the group as its last child, while D2 dropped above the blank row 9 follows E and
    // becomes a top-level task.
    const DropCase cases[] = {
        {"onto another row: its first child", 1, 3, true, {L"B", L"C", L" A", L"D", L" D1", L" D2", L" D3", L"E"}},
        {"onto its own row: nothing", 2, 2, true, kStart},
        {"header row: first top-level task", 5, 0, false, {L"D1", L"A", L"B", L"C", L"D", L" D2", L" D3", L"E"}},
        {"header row from row 1: nothing", 1, 0, false, kStart},
        {"gap above row 1: nothing", 3, 1, false, kStart},
        {"gap just below itself: nothing", 2, 3, false, kStart},
        {"top-level down after a later sibling", 1, 3, false, {L"B", L"A", L"C", L"D", L" D1", L" D2", L" D3", L"E"}},
        {"top-level up after an earlier sibling", 8, 2, false, {L"A", L"E", L"B", L"C", L"D", L" D1", L" D2", L" D3"}},
        {"gap under an expanded group: its first child",
         1,
         5,
         false,
         {L"B", L"C", L"D", L" A", L" D1", L" D2", L" D3", L"E"}},
        {"nested down after a later sibling", 5, 7, false, {L"A", L"B", L"C", L"D", L" D2", L" D1", L" D3", L"E"}},
        {"nested down after the last sibling", 5, 8, false, {L"A", L"B", L"C", L"D", L" D2", L" D3", L" D1", L"E"}},
        {"nested up after an earlier sibling", 7, 6, false, {L"A", L"B", L"C", L"D", L" D1", L" D3", L" D2", L"E"}},
        {"nested below a later top-level task", 6, 9, false, {L"A", L"B", L"C", L"D", L" D1", L" D3", L"E", L"D2"}},
        {"top-level into a group after its child",
         2,
         6,
         false,
         {L"A", L"C", L"D", L" D1", L" B", L" D2", L" D3", L"E"}},
        {"nested up among top-level tasks", 6, 3, false, {L"A", L"B", L"D2", L"C", L"D", L" D1", L" D3", L"E"}},
        {"beyond the blank row: nothing", 2, 10, false, kStart},
        {"from the blank row: nothing", 9, 3, true, kStart},
    };
    for (const DropCase& drop : cases) {
        SCOPED_TRACE(drop.what);
        // A move changes the tree, so each case starts from a new one. BuildTree also opens the
        // file again, which gives context->rows the new tasks before row numbers are used.
        tree->DeleteAllTasks();
        BuildTree();
        MoveDraggedTask(tree, context->rows, drop.source, drop.target, drop.onto);
        EXPECT_EQ(TreeOrder(), drop.expected);
    }
}

TEST_F(RowDragTest, NothingMovesOnASheetOfOneTask)
{
    CComPtr<ITask> only = AddTask(nullptr, L"Only");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // Row 0 is the header and row 2 the blank row, the two places around a single task.
    MoveDraggedTask(tree, context->rows, 1, 0, false);
    MoveDraggedTask(tree, context->rows, 1, 2, false);
    EXPECT_EQ(TreeOrder(), Names{L"Only"});
}

TEST_F(RowDragTest, HitTestZones)
{
    BuildTree();
    const LONG x = X();
    // The cases at five and six pixels pin the border between gap and row. The blank row takes a
    // drop in its gap, which puts a task at the end, but not on its body.
    struct {
        const char* what;
        LONG y;
        LONG row;
        DropZone zone;
    } const cases[] = {
        {"top edge of a row", TopOf(3), 3, kDropGap},
        {"five pixels below the top", TopOf(3) + 5, 3, kDropGap},
        {"six pixels below the top", TopOf(3) + 6, 3, kDropOnRow},
        {"body of the last task row", Body(8), 8, kDropOnRow},
        {"gap at the top of the blank row", Gap(9), 9, kDropGap},
        {"body of the blank row", Body(9), 9, kDropNowhere},
        {"header row", TopOf(0) + HeightOf(0) - 1, 0, kDropOnRow},
    };
    for (const auto& hit : cases) {
        SCOPED_TRACE(hit.what);
        const DropHit found = DropHitTest(context->sheet, context->rows.Count(), x, hit.y);
        EXPECT_EQ(found.row, hit.row);
        EXPECT_EQ(found.zone, hit.zone);
    }
    // Row 12 lies beyond the blank row 9, where no drop is possible.
    EXPECT_EQ(DropHitTest(context->sheet, context->rows.Count(), x, Body(12)).zone, kDropNowhere);
}

TEST_F(RowDragTest, ACtrlDragShadesTheRowOrDrawsTheLineAndDropsThere)
{
    BuildTree();
    RowDrag& drag = commands->Drag();
    const OLE_COLOR white = BackColorOf(3);
    // Loading the same resource again gives the same handle, so it can be compared with the
    // current cursor.
    const HCURSOR dragCursor = LoadCursorW(ModuleInstance("taskscope"), MAKEINTRESOURCEW(247));
    ASSERT_NE(dragCursor, nullptr);
    // The old cursor is kept to be put back at the end. The arrow is set so that the test knows
    // which cursor the drag has to restore.
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    const HCURSOR arrow = GetCursor();
    HoldCtrl(true);
    ASSERT_EQ(drag.MouseDown(X(), Body(1)), S_OK);
    // Switched off by the press itself, before any move, so the sheet doesn't select a block while
    // a row is dragged.
    EXPECT_EQ(BlockOptions(), 0);
    drag.MouseMove(X(), Body(3));
    EXPECT_EQ(drag.ShadedRow(), 3);
    EXPECT_EQ(BackColorOf(3), OLE_COLOR(0x00EEB800));
    EXPECT_EQ(GetCursor(), dragCursor);
    // Straight onto another row: the shade follows the pointer.
    drag.MouseMove(X(), Body(2));
    EXPECT_EQ(drag.ShadedRow(), 2);
    EXPECT_EQ(BackColorOf(3), white);
    // Going from a row to a gap swaps the marks: the shade is cleared, -1 meaning none, and the
    // line is set at row 3.
    drag.MouseMove(X(), Gap(3));
    EXPECT_EQ(drag.ShadedRow(), -1);
    EXPECT_EQ(drag.LineRow(), 3);
    EXPECT_EQ(BackColorOf(2), white);
    drag.MouseUp(X(), Gap(3));
    // The pointer the drag began with comes back, however many moves showed the drag cursor.
    EXPECT_EQ(GetCursor(), arrow);
    SetCursor(before);
    EXPECT_EQ(drag.LineRow(), -1);
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(BlockOptions(), 15);
    // A, from row 1, lands between B and C, the same result as source 1 and target 3 without onto
    // in the table of drops.
    EXPECT_EQ(TreeOrder(), (Names{L"B", L"A", L"C", L"D", L" D1", L" D2", L" D3", L"E"}));
}

TEST_F(RowDragTest, DragsThatMustNotMoveAnything)
{
    BuildTree();
    RowDrag& drag = commands->Drag();
    // Without Ctrl no drag starts.
    drag.MouseDown(X(), Body(1));
    // The press without Ctrl started nothing, so the move and the release find no drag to carry
    // on.
    drag.MouseMove(X(), Body(3));
    drag.MouseUp(X(), Body(3));
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(drag.ShadedRow(), -1);
    EXPECT_EQ(TreeOrder(), kStart);

    // A Ctrl click on the gap of a row under a group, with no move: nothing but the block options, put back.
    HoldCtrl(true);
    drag.MouseDown(X(), Gap(8));
    EXPECT_EQ(BlockOptions(), 0);
    // Two pixels lower is three below the row's top, still in the same gap.
    drag.MouseMove(X(), Gap(8) + 2);
    drag.MouseUp(X(), Gap(8) + 2);
    EXPECT_EQ(BlockOptions(), 15);
    EXPECT_EQ(TreeOrder(), kStart);

    // Ctrl let go during the drag: it ends without a drop and leaves no marks.
    drag.MouseDown(X(), Body(1));
    drag.MouseMove(X(), Body(3));
    ASSERT_EQ(drag.ShadedRow(), 3);
    // The key alone changes nothing yet; the next mouse move sees that it is up and ends the drag.
    HoldCtrl(false);
    drag.MouseMove(X(), Body(4));
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(drag.ShadedRow(), -1);
    // Row 1 was never shaded, so its colour tells what row 3 must have gone back to.
    EXPECT_EQ(BackColorOf(3), BackColorOf(1));
    EXPECT_EQ(BlockOptions(), 15);
    // The release after the cancelled drag must not count as a drop on row 4.
    drag.MouseUp(X(), Body(4));
    EXPECT_EQ(TreeOrder(), kStart);
}

} // namespace

} // namespace rux::taskscope::tests
