// The row helpers over a real sheet and task tree: the depth of a task, the
// search for shown rows keeping the operation cell, the two scopes, and the
// row list with its index by task.

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowList.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/tests/ChartSheetFixture.h"

#include <gtest/gtest.h>

namespace rux::taskscope::tests {
namespace {

using RowHelpersTest = ChartSheetFixture;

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
    const Case cases[] = {{false, 5, 1},
                          {false, 1, -1},
                          {false, 2, 1},
                          {true, 1, 5},
                          {true, 0, -1},
                          {true, maxRows, -1},
                          {true, maxRows - 1, maxRows}};
    for (const Case& c : cases) {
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
    sheet->put_ReDraw(VARIANT_TRUE);
    auto redraw = [&] {
        VARIANT_BOOL on = VARIANT_FALSE;
        sheet->get_ReDraw(&on);
        return on == VARIANT_TRUE;
    };
    auto highlight = [&] {
        LONG style = -1;
        sheet->get_ActiveCellHighlightStyle(&style);
        return style;
    };
    {
        RedrawOffScope outer(sheet);
        EXPECT_FALSE(redraw());
        EXPECT_EQ(highlight(), 0);
        {
            RedrawOffScope inner(sheet);
            CellPositionScope keep(sheet);
            sheet->put_Row(9);
        }
        EXPECT_FALSE(redraw());
    }
    EXPECT_TRUE(redraw());
    EXPECT_EQ(highlight(), 1);
}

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
    rows.Erase(7); // no such row
    EXPECT_EQ(rows.Count(), 2);
    rows.Clear();
    EXPECT_EQ(rows.RowOf(b), -1);
}

} // namespace
} // namespace rux::taskscope::tests
