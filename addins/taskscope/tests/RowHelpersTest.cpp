// The row helpers over a real sheet and task tree: the depth of a task, the
// search for shown rows keeping the operation cell, the two scopes, and the
// row list with its index by task.

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowList.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/rows/TaskIdTable.h"
#include "addins/taskscope/sheet/PendingTasks.h"
#include "addins/taskscope/tests/ChartSheetFixture.h"

#include <gtest/gtest.h>

namespace rux::taskscope::tests {
namespace {

using RowHelpersTest = ChartSheetFixture;

// The chain is Move, Pack, Books, so the leaf has two ancestors. No task at all gives -1, one less
// than a top-level task.
TEST_F(RowHelpersTest, DepthCountsTheAncestors)
{
    CComPtr<ITask> top = AddTask(nullptr, L"Move");
    CComPtr<ITask> middle = AddTask(top, L"Pack");
    CComPtr<ITask> leaf = AddTask(middle, L"Books");
    EXPECT_EQ(TaskDepth(top), 0);
    EXPECT_EQ(TaskDepth(middle), 1);
    EXPECT_EQ(TaskDepth(leaf), 2);
    EXPECT_EQ(TaskDepth(nullptr), -1);
}

TEST_F(RowHelpersTest, ShownRowsAreFoundAroundHiddenOnesAndTheOperationCellStays)
{
    IGrid* sheet = context.sheet;
    // put_RowHidden acts on the row of the operation cell, so each row is selected first. With 2,
    // 3 and 4 hidden, rows 1 and 5 become each other's nearest shown rows.
    for (LONG row : {2, 3, 4}) {
        sheet->put_Row(row);
        sheet->put_RowHidden(VARIANT_TRUE);
    }
    LONG maxRows = 0;
    sheet->get_MaxRows(&maxRows);
    struct Case {
        bool next;
        LONG from;
        LONG found;
    };
    // From 5 upwards the search passes 4, 3 and 2 and finds 1; from 1 nothing is left, as the
    // caption row 0 does not count. Downwards, a start at row 0 is refused although row 1 is
    // shown, and the last row has nothing after it.
    const Case cases[] = {{false, 5, 1},
                          {false, 1, -1},
                          {false, 2, 1},
                          {true, 1, 5},
                          {true, 0, -1},
                          {true, maxRows, -1},
                          {true, maxRows - 1, maxRows}};
    for (const Case& c : cases) {
        // The operation cell is set again for each case, to a place that no case expects as its
        // result, so a search that fails to restore it shows up below.
        sheet->put_Col(3);
        sheet->put_Row(7);
        EXPECT_EQ(c.next ? FindNextVisibleRow(sheet, c.from) : FindPrevVisibleRow(sheet, c.from), c.found)
            << (c.next ? "next after " : "previous before ") << c.from;
        LONG col = 0, row = 0;
        sheet->get_Col(&col);
        sheet->get_Row(&row);
        EXPECT_EQ(col, 3);
        EXPECT_EQ(row, 7);
    }
}

TEST_F(RowHelpersTest, NestedRedrawScopesLeaveTheOuterOneInCharge)
{
    IGrid* sheet = context.sheet;
    // Redraw must be on at the start, because a scope that finds it off changes nothing.
    sheet->put_ReDraw(VARIANT_TRUE);
    auto redraw = [&] {
        VARIANT_BOOL on = VARIANT_FALSE;
        sheet->get_ReDraw(&on);
        return on == VARIANT_TRUE;
    };
    auto highlight = [&] {
        // Starting from -1 keeps a failed read from passing for either expected style, 0 or 1.
        LONG style = -1;
        sheet->get_ActiveCellHighlightStyle(&style);
        return style;
    };
    {
        RedrawOffScope outer(sheet);
        EXPECT_FALSE(redraw());
        EXPECT_EQ(highlight(), 0);
        {
            // This scope finds redraw already off, so its end must not turn it on; the check after
            // the block would see that.
            RedrawOffScope inner(sheet);
            CellPositionScope keep(sheet);
            sheet->put_Row(9);
        }
        EXPECT_FALSE(redraw());
    }
    EXPECT_TRUE(redraw());
    EXPECT_EQ(highlight(), 1);
}

// Rows count from 1 here and row 0 holds no task. UsedRowCount includes that row, which gives 1
// for an empty list and 4 for three tasks.
TEST_F(RowHelpersTest, TheRowListFindsEachTasksRowAfterInsertsAndRemovals)
{
    RowList rows;
    EXPECT_EQ(UsedRowCount(rows), 1); // the empty row alone
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    rows.Append(a);
    rows.Append(c);
    EXPECT_EQ(rows.RowOf(c), 2);
    // B takes row 2 and pushes C from 2 to 3, so the index by task must be renumbered behind the
    // insertion.
    rows.Insert(2, b); // between them
    EXPECT_EQ(rows.RowOf(a), 1);
    EXPECT_EQ(rows.RowOf(b), 2);
    EXPECT_EQ(rows.RowOf(c), 3);
    EXPECT_EQ(rows.TaskAt(3), c.p);
    EXPECT_EQ(rows.TaskAt(0), nullptr);
    EXPECT_EQ(rows.TaskAt(4), nullptr);
    EXPECT_EQ(UsedRowCount(rows), 4);
    rows.Erase(1);
    EXPECT_EQ(rows.RowOf(a), -1);
    EXPECT_EQ(rows.RowOf(b), 1);
    EXPECT_EQ(rows.RowOf(c), 2);
    // A row outside the list is ignored, and the two remaining tasks stay.
    rows.Erase(7); // no such row
    EXPECT_EQ(rows.Count(), 2);
    rows.Clear();
    EXPECT_EQ(rows.RowOf(b), -1);
}

// Identifiers in order, far beyond the others, negative, and small ones that come after a far one was
// put into the hash map: each is found, changed, removed and found again where it lives.
TEST(TaskIdTableTest, EachIdentifierIsFoundWhereverItWasKept)
{
    TaskIdTable<LONG> table;
    const LONG ids[] = {1, 2, 3, 2000000000, -5, 0, 5000, 4, 900};
    // The remainder keeps the sign of the identifier, so -5 is stored with -4, while 900 gets 901
    // and 2000000000 gets 1.
    for (LONG id : ids)
        table[id] = id % 1000 + 1;
    EXPECT_EQ(table.Size(), std::size(ids));
    for (LONG id : ids) {
        ASSERT_NE(table.Find(id), nullptr) << id;
        EXPECT_EQ(*table.Find(id), id % 1000 + 1) << id;
    }
    // Neither identifier was added: 7 lies between the kept 4 and 900, and the other is right
    // below the far one.
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_EQ(table.Find(1999999999), nullptr);
    // The flag starts as true so that Get has to clear it for a known identifier. The value of
    // 5000 was 1 and becomes 2.
    bool added = true;
    table.Get(5000, &added) += 1;
    EXPECT_FALSE(added);
    EXPECT_EQ(*table.Find(5000), 2);
    // The removals take small, far and negative identifiers, and the loop after them checks that
    // the others survive.
    for (LONG id : {LONG{2}, LONG{2000000000}, LONG{-5}, LONG{5000}})
        table.Erase(id);
    for (LONG id : ids) {
        const bool kept = id != 2 && id != 2000000000 && id != -5 && id != 5000;
        EXPECT_EQ(table.Find(id) != nullptr, kept) << id;
    }
    // A removed identifier can be added again and holds the new value.
    table[5000] = 7;
    EXPECT_EQ(*table.Find(5000), 7);
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(1), nullptr);
}

// Add answers true only when the task was not waiting yet. The second Add of 30 merges its bits
// into the first entry, which keeps its place ahead of 10, so the order is neither sorted nor that
// of the last change.
TEST(PendingTasksTest, ATaskWaitsOnceWithAllItsBitsInTheOrderFirstMet)
{
    PendingTasks pending;
    EXPECT_TRUE(pending.Add(30, tpStartDate));
    EXPECT_TRUE(pending.Add(10, tpName));
    EXPECT_FALSE(pending.Add(30, tpEndDate));
    EXPECT_TRUE(pending.Add(3000000, tpDuration));
    const std::vector<std::pair<LONG, LONG>> expected = {
        {30, tpStartDate | tpEndDate}, {10, tpName}, {3000000, tpDuration}};
    EXPECT_EQ(pending.Take(), expected);
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(pending.BitsOf(30), 0);
    // Taken tasks wait again from nothing.
    EXPECT_TRUE(pending.Add(30, tpName));
    // Only the new bit is there; the date bits from before Take must not come back.
    EXPECT_EQ(pending.BitsOf(30), tpName);
}

} // namespace
} // namespace rux::taskscope::tests
