// The grid's members without a window: defaults, columns, rows and the
// selection rules, index checks and out-parameters.

#include "controls/simplegrid/tests/GridTestSupport.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <limits>

namespace rux::simplegrid::testing {
namespace {

TEST_F(GridTest, NewControlHasTheDefaults)
{
    // The start value matches no expected result, so a getter that answers S_OK without writing
    // its out-parameter fails the next check.
    LONG value = 99;
    VARIANT_BOOL flag = 0;
    EXPECT_EQ(grid->get_ColCount(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(grid->get_RowCount(&value), S_OK);
    EXPECT_EQ(value, 0);
    // Without a selected row the getter still writes -1 but answers S_FALSE, so a caller that
    // tests just for failure has to look at the value too.
    EXPECT_EQ(grid->get_SelectedRow(&value), S_FALSE);
    EXPECT_EQ(value, -1);
    // A new control has column 0 as its current column although it has no columns yet. Cutting an
    // existing grid to no columns gives -1 instead, as the column count test shows.
    EXPECT_EQ(grid->get_SelectedCol(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(grid->get_TopRow(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(grid->get_Border(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // The flag still holds VARIANT_TRUE from Border here, so the getter must really write
    // VARIANT_FALSE to pass.
    EXPECT_EQ(grid->get_Editable(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(grid->RowHeight(), 21);
}

TEST_F(GridTest, GettersRefuseNullResultsAfterTheIndexCheck)
{
    Fill(2, 2);
    EXPECT_EQ(grid->get_ColCount(nullptr), E_POINTER);
    EXPECT_EQ(grid->get_SelectedRow(nullptr), E_POINTER);
    EXPECT_EQ(grid->get_CellText(0, 0, nullptr), E_POINTER);
    // Both arguments are bad: row 5 does not exist in a grid of two rows, and the result pointer
    // is null. E_INVALIDARG rather than E_POINTER shows that the index is looked at first.
    EXPECT_EQ(grid->get_CellText(5, 0, nullptr), E_INVALIDARG);
    // Column 2 is one past the last valid index, 1, so this checks the exact upper bound as well
    // as the order of the two checks.
    EXPECT_EQ(grid->get_ColWidths(2, nullptr), E_INVALIDARG);
    EXPECT_EQ(grid->get_ColHeaders(0, nullptr), E_POINTER);
}

TEST_F(GridTest, ColumnCountResizesEveryRowAndKeepsTheCurrentColumnValid)
{
    Fill(3, 2);
    grid->put_CellData(1, 2, 7);
    ASSERT_EQ(grid->put_ColCount(5), S_OK);
    LONG width = 0;
    // Growing from 3 to 5 columns adds the indexes 3 and 4, which must get the default width of 40
    // and a cell in both existing rows.
    for (LONG column : {3, 4}) {
        EXPECT_EQ(grid->get_ColWidths(column, &width), S_OK);
        EXPECT_EQ(width, 40);
        CComBSTR header;
        EXPECT_EQ(grid->get_ColHeaders(column, &header), S_OK);
        EXPECT_EQ(header.m_str, nullptr) << "a new header is a null string";
        for (LONG row : {0, 1}) {
            EXPECT_EQ(Text(row, column), L"");
            LONG data = -1;
            EXPECT_EQ(grid->get_CellData(row, column, &data), S_OK);
            EXPECT_EQ(data, 0) << "new cells hold data 0";
        }
    }
    // The last cell of the old grid keeps its text, so growing extends the rows in place instead
    // of rebuilding them.
    EXPECT_EQ(Text(1, 2), L"1,2");

    struct Case {
        LONG selectedBefore;
        LONG newCount;
        LONG selectedAfter;
    };
    // The cases run in order on one grid, so each starts from the count the previous one left: 5,
    // then 1, 0, 3 and 2. Changing their order changes what they test. Cutting to 1 column moves
    // current column 2 back to 0, cutting to 0 leaves -1, and growing again from nothing picks
    // column 0.
    for (const Case& row : {Case{2, 1, 0}, Case{4, 0, -1}, Case{-1, 3, 0}, Case{1, 2, 1}}) {
        // A negative value means that the case keeps whatever current column the case before it
        // left behind.
        if (row.selectedBefore >= 0)
            grid->put_SelectedCol(row.selectedBefore);
        ASSERT_EQ(grid->put_ColCount(row.newCount), S_OK);
        LONG column = 99;
        grid->get_SelectedCol(&column);
        EXPECT_EQ(column, row.selectedAfter) << row.selectedBefore << " then ColCount " << row.newCount;
    }
    EXPECT_EQ(grid->put_ColCount(-1), E_INVALIDARG);
    // A count too large to allocate comes back as an error code, and no exception leaves the
    // member.
    EXPECT_EQ(grid->put_ColCount(std::numeric_limits<LONG>::max()), E_OUTOFMEMORY);
    // Neither refused count changed anything: the grid still has the 2 columns of the last case.
    LONG count = 0;
    grid->get_ColCount(&count);
    EXPECT_EQ(count, 2);
}

TEST_F(GridTest, InsertRowAppendsOutsideTheRangeAndMovesTheSelection)
{
    struct Case {
        const char* name;
        LONG index;
        LONG selectedBefore;
        LONG expectedRow; // where the new (empty) row lands
        LONG selectedAfter;
    };
    const Case cases[] = {
        {"-1 appends", -1, 1, 3, 1},
        {"RowCount appends", 3, 1, 3, 1},
        {"past RowCount appends", 8, 1, 3, 1},
        {"before the selection moves it", 0, 2, 0, 3},
        {"at the selection moves it", 1, 1, 1, 2},
        {"after the selection keeps it", 2, 1, 2, 1},
    };
    for (const Case& row : cases) {
        // Fill appends rows but writes its texts from row 0, so old rows must go first. Otherwise
        // the texts would land in the previous case's rows.
        grid->DeleteAllRows();
        grid->put_ColCount(0);
        Fill(2, 3);
        grid->put_SelectedRow(row.selectedBefore);
        EXPECT_EQ(grid->InsertRow(row.index), S_OK) << row.name;
        LONG count = 0;
        grid->get_RowCount(&count);
        EXPECT_EQ(count, 4) << row.name;
        // Fill gives every cell a text, so an empty first cell identifies the inserted row.
        EXPECT_EQ(Text(row.expectedRow, 0), L"") << row.name;
        // The selection follows its row, not its index. With row 2 selected, an insert at 0 pushes
        // that row to 3; with row 1 selected, an insert at 2 leaves it at 1.
        EXPECT_EQ(Selected(), row.selectedAfter) << row.name;
    }
}

TEST_F(GridTest, DeleteRowKeepsTheSelectionOnARow)
{
    struct Case {
        const char* name;
        LONG rows;
        LONG selectedBefore;
        LONG deleted;
        LONG selectedAfter;
        const wchar_t* selectedText; // first cell of the selected row afterwards
    };
    const Case cases[] = {
        {"selected last row selects the row above", 3, 2, 2, 1, L"1,0"},
        {"the only row leaves nothing selected", 1, 0, 0, -1, nullptr},
        {"a row above moves the selection with its row", 3, 2, 0, 1, L"2,0"},
        {"the selected middle row names the next row", 3, 1, 1, 1, L"2,0"},
        {"a row below changes nothing", 3, 0, 2, 0, L"0,0"},
    };
    for (const Case& row : cases) {
        grid->DeleteAllRows();
        grid->put_ColCount(0);
        Fill(1, row.rows);
        grid->put_SelectedRow(row.selectedBefore);
        EXPECT_EQ(grid->DeleteRow(row.deleted), S_OK) << row.name;
        // Deleting selected row 1 of three keeps the index at 1, which is now the old row 2 with
        // text "2,0". Deleting the selected last row 2 has no successor, so the selection steps
        // back to 1.
        EXPECT_EQ(Selected(), row.selectedAfter) << row.name;
        // The case that ends with no selection has no cell to compare, so it carries a null text.
        if (row.selectedText) {
            EXPECT_EQ(Text(Selected(), 0), row.selectedText) << row.name;
        }
    }
    // InsertRow takes -1 and indexes past the end as an append, but DeleteRow refuses both.
    EXPECT_EQ(grid->DeleteRow(5), E_INVALIDARG);
    EXPECT_EQ(grid->DeleteRow(-1), E_INVALIDARG);
    grid->put_SelectedCol(0);
    EXPECT_EQ(grid->DeleteAllRows(), S_OK);
    EXPECT_EQ(Selected(), -1);
}

TEST_F(GridTest, SelectionAndTopRowPutsStayInBounds)
{
    Fill(3, 3);
    // Three rows make 3 the row count. A put of that value succeeds and clears the selection.
    EXPECT_EQ(grid->put_SelectedRow(3), S_OK);
    EXPECT_EQ(Selected(), -1) << "RowCount selects nothing";
    EXPECT_EQ(grid->put_SelectedRow(1), S_OK);
    // Columns have no such clearing value: the column count itself is refused, and the current
    // column stays where it was.
    EXPECT_EQ(grid->put_SelectedCol(3), E_INVALIDARG);
    LONG column = 0;
    grid->get_SelectedCol(&column);
    EXPECT_EQ(column, 0);
    // The default place shows every row of three: nothing to scroll.
    EXPECT_EQ(grid->put_TopRow(1000), S_OK);
    // An out-of-range top row is not an error. The put succeeds and the value is brought into the
    // range that can be scrolled, which is just 0 here.
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(grid->put_TopRow(-5), S_OK);
    EXPECT_EQ(Top(), 0);
}

TEST_F(GridTest, CellsColumnsAndHeadersCheckTheirIndexes)
{
    Fill(2, 2);
    // Cell data belongs to the container, so the whole LONG range must come back unchanged,
    // including -1 and both limits.
    for (LONG data : {LONG(-1), LONG(0x7FFFFFFF), std::numeric_limits<LONG>::min(), LONG(42)}) {
        ASSERT_EQ(grid->put_CellData(1, 1, data), S_OK);
        LONG back = 0;
        grid->get_CellData(1, 1, &back);
        EXPECT_EQ(back, data);
    }
    EXPECT_EQ(grid->put_CellText(2, 0, CComBSTR(L"x")), E_INVALIDARG);
    EXPECT_EQ(grid->put_CellText(0, -1, CComBSTR(L"x")), E_INVALIDARG);
    EXPECT_EQ(grid->put_CellData(0, 2, 1), E_INVALIDARG);
    // Column 0 exists, so it is the width 0 that is refused. In the next line the width is fine
    // and the column is missing.
    EXPECT_EQ(grid->put_ColWidths(0, 0), E_INVALIDARG);
    EXPECT_EQ(grid->put_ColWidths(2, 10), E_INVALIDARG);
    EXPECT_EQ(grid->put_ColWidths(1, 75), S_OK);
    LONG width = 0;
    grid->get_ColWidths(1, &width);
    EXPECT_EQ(width, 75);
    EXPECT_EQ(grid->put_ColHeaders(0, CComBSTR(L"Task")), S_OK);
    CComBSTR header;
    grid->get_ColHeaders(0, &header);
    EXPECT_EQ(std::wstring(header.m_str), L"Task");
    EXPECT_EQ(grid->put_ColHeaders(2, CComBSTR(L"x")), E_INVALIDARG);
    EXPECT_EQ(grid->put_CellText(0, 0, nullptr), S_OK);
    EXPECT_EQ(Text(0, 0), L"") << "a null text reads back empty";
}

TEST_F(GridTest, MembersAnswerThroughDispatchIds)
{
    Fill(3, 2);
    CComVariant value(LONG(4));
    ASSERT_EQ(DispatchCall(grid.p, 1, DISPATCH_PROPERTYPUT, &value, 1, nullptr), S_OK);
    CComVariant count;
    ASSERT_EQ(DispatchCall(grid.p, 1, DISPATCH_PROPERTYGET, nullptr, 0, &count), S_OK);
    // The getter must hand back a VT_I4; checking the type first makes the read of lVal
    // meaningful.
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 4);
    CComVariant rows;
    ASSERT_EQ(DispatchCall(grid.p, 2, DISPATCH_PROPERTYGET, nullptr, 0, &rows), S_OK);
    EXPECT_EQ(rows.lVal, 2);
    DISPID id = 0;
    // The lower-case spelling must still find the member, since names are matched without regard
    // to case. The cast is needed because GetIDsOfNames takes non-const strings.
    LPOLESTR name = const_cast<LPOLESTR>(L"deleteallrows");
    EXPECT_EQ(grid->GetIDsOfNames(IID_NULL, &name, 1, 0x400, &id), S_OK);
    EXPECT_EQ(id, 22);
}

} // namespace
} // namespace rux::simplegrid::testing
