// The sheet commands on an editable user sheet: which selections enable
// inserting and deleting, fonts toggled by the active cell, alignment that
// leaves pictures alone, deleting whole rows after a question, inserting, the
// cell type dialog's round trip, clearing, and the column toggles that change nothing.

#include "app/options/excelimport/tests/SheetCommandFixture.h"
#include "app/options/projectgrid/CellTypeDialog.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/dialogs/ListControls.h"
#include "platform/frame/CommandTarget.h"

namespace rux::shell::testing {
namespace {

using projectgrid::CellTypeDialog;
namespace spread = sheethost::spread;

class ProjectGridActionsTest : public SheetCommandTest {
protected:
    void SetUp() override
    {
        SheetCommandTest::SetUp();
        user = AddUserSheet(L"Plan");
        sheet = Spread();
        page = sheet.GetLong(spread::ActiveSheet);
        Address();
        for (LONG row = 1; row <= 8; ++row)
            for (LONG col = 1; col <= 4; ++col)
                sheet.SetCellText(col, row, std::to_wstring(col) + L":" + std::to_wstring(row));
    }
    // The user sheet is the one the checks read.
    void Address() { sheet.Put(spread::Sheet, int(page)); }
    void Select(LONG activeCol, LONG activeRow, LONG col, LONG row, LONG col2, LONG row2)
    {
        Address();
        sheet.Call(spread::SetActiveCell, {int(activeCol), int(activeRow)});
        sheet.Call(spread::SetSelection, {int(col), int(row), int(col2), int(row2)});
    }
    bool Run(UINT id) { return Frame().Window().ExecuteCommand(id); }
    frame::CommandUpdate Query(UINT id) { return Frame().Window().QueryCommand(id); }
    LONG CellLong(DISPID id, LONG col, LONG row)
    {
        Address();
        sheet.Address(col, row);
        return sheet.GetLong(id);
    }
    void SetCell(DISPID id, LONG col, LONG row, CComVariant value)
    {
        Address();
        sheet.Address(col, row);
        sheet.Put(id, value);
    }

    CComPtr<IGrid> user;
    sheethost::SpreadsheetCalls sheet;
    LONG page = 0;
};

TEST_F(ProjectGridActionsTest, InsertAndDeleteNeedWholeRowsOrWholeColumnsOfAnEditableSheet)
{
    struct Case {
        const char* selection;
        LONG col, row, col2, row2;
        bool enabled;
    };
    const Case cases[] = {{"rows 3 to 5", -1, 3, -1, 5, true},
                          {"columns 2 to 3", 2, -1, 3, -1, true},
                          {"a block of cells", 1, 1, 2, 2, false},
                          {"the whole sheet", -1, -1, -1, -1, false}};
    for (const Case& c : cases) {
        Select(1, 1, c.col, c.row, c.col2, c.row2);
        for (UINT id : {kProjectGridAddRow, kProjectGridAddCol, kProjectGridDeleteRow, kProjectGridDeleteCol})
            EXPECT_EQ(Query(id).enabled, c.enabled) << c.selection << " " << id;
    }
    // Adding and deleting columns stay without effect.
    Select(2, 1, 2, -1, 2, -1);
    ASSERT_TRUE(Run(kProjectGridAddCol));
    ASSERT_TRUE(Run(kProjectGridDeleteCol));
    Address();
    EXPECT_EQ(sheet.CellText(2, 1), L"2:1");
    // A sheet that may not be edited offers none of them.
    user->put_EnableEdit(VARIANT_FALSE);
    Select(1, 1, -1, 3, -1, 5);
    EXPECT_FALSE(Query(kProjectGridAddRow).enabled);
    EXPECT_FALSE(Query(kProjectGridClear).enabled);
    EXPECT_FALSE(Query(kProjectGridCellType).enabled);
}

TEST_F(ProjectGridActionsTest, DeletingRowsThreeToFiveAsksFirstAndInsertingTakesOneRowAtTheActiveOne)
{
    Select(1, 3, -1, 3, -1, 5);
    dialogs.answers.push_back(IDNO);
    ASSERT_TRUE(Run(kProjectGridDeleteRow));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"Delete the selected rows or columns?");
    Address();
    EXPECT_EQ(sheet.CellText(1, 3), L"1:3");

    dialogs.answers.push_back(IDYES);
    ASSERT_TRUE(Run(kProjectGridDeleteRow));
    Address();
    EXPECT_EQ(sheet.CellText(1, 2), L"1:2");
    EXPECT_EQ(sheet.CellText(1, 3), L"1:6");
    EXPECT_EQ(sheet.CellText(4, 5), L"4:8");

    // Whole rows selected: one row goes in at the active row, and no column.
    Select(1, 2, -1, 2, -1, 2);
    ASSERT_TRUE(Run(kProjectGridAddRow));
    Address();
    EXPECT_EQ(sheet.CellText(1, 1), L"1:1");
    EXPECT_EQ(sheet.CellText(1, 2), L"");
    EXPECT_EQ(sheet.CellText(1, 3), L"1:2");
    // Whole columns: one column at the active column, and no row.
    Select(2, 1, 2, -1, 2, -1);
    ASSERT_TRUE(Run(kProjectGridAddRow));
    Address();
    EXPECT_EQ(sheet.CellText(2, 1), L"");
    EXPECT_EQ(sheet.CellText(3, 1), L"2:1");
    EXPECT_EQ(sheet.CellText(1, 1), L"1:1");
}

TEST_F(ProjectGridActionsTest, FontTogglesFollowTheActiveCellForTheWholeBlock)
{
    struct Case {
        UINT command;
        DISPID property;
    };
    const Case cases[] = {
        {kBold, spread::FontBold}, {kItalic, spread::FontItalic}, {kUnderline, spread::FontUnderline}};
    for (const Case& c : cases) {
        SetCell(c.property, 2, 2, true); // the active cell has it, another cell not
        Select(2, 2, 2, 2, 3, 4);
        EXPECT_TRUE(Query(c.command).enabled) << c.command;
        EXPECT_EQ(Query(c.command).check, 1) << c.command;
        ASSERT_TRUE(Run(c.command));
        for (LONG row = 2; row <= 4; ++row)
            for (LONG col = 2; col <= 3; ++col)
                EXPECT_EQ(CellLong(c.property, col, row), 0) << c.command << " " << col << "," << row;
        Select(2, 2, 2, 2, 3, 4);
        ASSERT_TRUE(Run(c.command));
        EXPECT_NE(CellLong(c.property, 3, 4), 0) << c.command;
        EXPECT_EQ(CellLong(c.property, 4, 4), 0) << c.command; // outside the block
    }
    // Without an active sheet the font commands are off.
    ASSERT_TRUE(Run(kViewTasks));
    EXPECT_FALSE(Query(kBold).enabled);
    EXPECT_EQ(Query(kBold).check, 0);
}

TEST_F(ProjectGridActionsTest, AlignmentVisitsTheBlockButLeavesPictures)
{
    SetCell(spread::CellType, 2, 2, int(spread::PictureCell));
    SetCell(spread::TypeHAlign, 2, 2, 0);
    struct Case {
        UINT command;
        LONG alignment;
    };
    for (const Case& c : {Case{kAlignRight, 1}, Case{kAlignCenter, 2}, Case{kAlignLeft, 0}}) {
        Select(1, 1, 1, 1, 3, 3);
        ASSERT_TRUE(Run(c.command));
        for (LONG row = 1; row <= 3; ++row)
            for (LONG col = 1; col <= 3; ++col)
                EXPECT_EQ(CellLong(spread::TypeHAlign, col, row), col == 2 && row == 2 ? 0 : c.alignment)
                    << c.command << " " << col << "," << row;
        Select(1, 1, 1, 1, 3, 3);
        EXPECT_EQ(Query(c.command).check, 1) << c.command;
    }
}

TEST_F(ProjectGridActionsTest, ClearEmptiesTheBlockAndTheColumnTogglesChangeNothing)
{
    Select(1, 1, 1, 1, 2, 2);
    ASSERT_TRUE(Run(kProjectGridClear));
    Address();
    EXPECT_EQ(sheet.CellText(2, 2), L"");
    EXPECT_EQ(sheet.CellText(3, 2), L"3:2");
    for (UINT id : {kProjectGridName, kProjectGridDuration, kProjectGridPriority, kProjectGridLink}) {
        EXPECT_TRUE(Query(id).enabled);
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(Query(id).check, 0) << id;
    }
    // The moving direction after Enter: one of the two, offered only on the sheets.
    ASSERT_TRUE(Run(kViewResources));
    ASSERT_TRUE(Query(kProjectGridAlwaysRight).enabled);
    ASSERT_TRUE(Run(kProjectGridAlwaysDown));
    EXPECT_EQ(Query(kProjectGridAlwaysDown).check, 1);
    EXPECT_EQ(Query(kProjectGridAlwaysRight).check, 0);
    ASSERT_TRUE(Run(kProjectGridAlwaysRight));
    EXPECT_EQ(Query(kProjectGridAlwaysRight).check, 1);
    EXPECT_EQ(Query(kProjectGridAlwaysDown).check, 0);
    ASSERT_TRUE(Run(kViewTasks));
    EXPECT_FALSE(Query(kProjectGridAlwaysRight).enabled);
}

TEST_F(ProjectGridActionsTest, CellTypeDialogRoundTripsTheDefaultDateFormatAndDecimalPlaces)
{
    // A date cell with the sheet's default format opens on the first format and writes the default back.
    SetCell(spread::CellType, 2, 2, int(spread::DateCell));
    SetCell(spread::TypeDateFormat, 2, 2, int(spread::DefaultDateFormat));
    Select(2, 2, 2, 2, 3, 3);
    OnNextDialog<CellTypeDialog>([](CellTypeDialog& dialog) {
        EXPECT_EQ(dialogs::CurrentIndex(dialog.Item(CellTypeDialog::kTypeListId)), 3);
        EXPECT_EQ(dialogs::CurrentIndex(dialog.Item(CellTypeDialog::kDateFormatsId)), 0);
        EXPECT_EQ(dialog.dateFormat, 0);
        dialog.ClickItem(IDOK);
    });
    ASSERT_TRUE(Run(kProjectGridCellType));
    ASSERT_EQ(driven, 1);
    EXPECT_EQ(CellLong(spread::CellType, 3, 3), spread::DateCell);
    EXPECT_EQ(CellLong(spread::TypeDateFormat, 3, 3), spread::DefaultDateFormat);

    // A number cell shows its places; the chosen type and places go to the whole block.
    SetCell(spread::CellType, 1, 5, int(spread::NumberCell));
    SetCell(spread::TypeNumberDecPlaces, 1, 5, short(4));
    Select(1, 5, 1, 5, 2, 6);
    OnNextDialog<CellTypeDialog>([](CellTypeDialog& dialog) {
        EXPECT_EQ(dialog.ItemText(CellTypeDialog::kDecimalPlacesId), L"4");
        dialog.SetItemText(CellTypeDialog::kDecimalPlacesId, L"1");
        dialog.SendCommand(CellTypeDialog::kDecimalPlacesId, 0x0300);
        dialog.ClickItem(IDOK);
    });
    ASSERT_TRUE(Run(kProjectGridCellType));
    EXPECT_EQ(CellLong(spread::CellType, 2, 6), spread::NumberCell);
    EXPECT_EQ(CellLong(spread::TypeNumberDecPlaces, 2, 6), 1);

    // Cancel changes nothing.
    Select(1, 7, 1, 7, 1, 7);
    OnNextDialog<CellTypeDialog>([](CellTypeDialog& dialog) {
        dialogs::SetCurrentIndex(dialog.Item(CellTypeDialog::kTypeListId), 1);
        dialog.SendCommand(CellTypeDialog::kTypeListId, 1);
        dialog.ClickItem(IDCANCEL);
    });
    ASSERT_TRUE(Run(kProjectGridCellType));
    EXPECT_NE(CellLong(spread::CellType, 1, 7), spread::NumberCell);
}

} // namespace
} // namespace rux::shell::testing
