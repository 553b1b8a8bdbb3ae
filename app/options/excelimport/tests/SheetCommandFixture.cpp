/*
 * Gives each sheet test a started program with an open document, and helpers that fetch the
 * chart's task tree and spreadsheet control afresh on each call.
 */
#include "app/options/excelimport/tests/SheetCommandFixture.h"

namespace rux::shell::testing {

void SheetCommandTest::SetUp()
{
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Central().IsDocumentOpen());
}

void SheetCommandTest::TearDown()
{
    // The runner goes first, so that it drives no dialog during the shutdown. The guard covers a
    // SetUp that failed before the program was running.
    runner_.reset();
    if (application && application->Central())
        Central().put_IsModified(VARIANT_FALSE);
    ShellTest::TearDown();
}

CComPtr<IGrid> SheetCommandTest::AddUserSheet(const wchar_t* name, bool editable)
{
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    // EXPECT is used because ASSERT cannot return from a function with a result; a failed Add
    // therefore ends in a null sheet for the caller.
    EXPECT_EQ(Chart()->get_Grids(&grids), S_OK);
    EXPECT_EQ(grids->Add(CComBSTR(name), &sheet), S_OK);
    if (!sheet)
        return sheet;
    sheet->put_EnableEdit(editable ? VARIANT_TRUE : VARIANT_FALSE);
    sheet->put_EnableFormatingBar(editable ? VARIANT_TRUE : VARIANT_FALSE);
    sheet->put_Active(VARIANT_TRUE);
    return sheet;
}

sheethost::SpreadsheetCalls SheetCommandTest::Spread()
{
    CComPtr<IDispatch> control;
    Chart()->GetSpreadSheetControl(&control);
    return sheethost::SpreadsheetCalls(control);
}

CComPtr<ITaskTree> SheetCommandTest::Tree()
{
    CComPtr<ITaskTree> tree;
    Chart()->get_TaskTree(&tree);
    return tree;
}

std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(RUX_EXCEL_FIXTURES) / name;
}

} // namespace rux::shell::testing
