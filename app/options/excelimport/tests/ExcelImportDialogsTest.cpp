// The Excel imports as the user meets them: File > Import tasks on workbooks
// made by a spreadsheet program, with the field list following the active
// column; File > Import a sheet into an editable sheet, moved to the front for
// the load and back; files that are not workbooks; Cancel.

#include "app/options/excelimport/ImportExcelSheetDialog.h"
#include "app/options/excelimport/ImportTasksFromExcelDialog.h"
#include "app/options/excelimport/tests/SheetCommandFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/dialogs/ListControls.h"

#include <fstream>

namespace rux::shell::testing {
namespace {

using excelimport::ImportExcelSheetDialog;
using excelimport::ImportTasksFromExcelDialog;
namespace spread = sheethost::spread;

// Adds lookups by task name to the sheet fixture, so that the tests can check the nesting and the
// links an import leaves in the tree.
class ExcelImportDialogsTest : public SheetCommandTest {
protected:
    // Returns the name given if such a task exists, else an empty text. The parent is written only
    // when there is one whose name can be read; otherwise the caller's text stays as it was, which
    // ParentOf depends on.
    std::wstring NameOfTask(const wchar_t* name, std::wstring* parent = nullptr)
    {
        CComPtr<ITask> task = TaskNamed(name);
        if (!task)
            return {};
        CComPtr<ITask> up;
        CComBSTR upName;
        if (parent != nullptr && SUCCEEDED(task->get_ParentTask(&up)) && up && SUCCEEDED(up->get_Name(&upName)))
            *parent = upName ? std::wstring(upName) : L"";
        return name;
    }
    std::wstring ParentOf(const wchar_t* name)
    {
        // This seed survives when no parent is reported. That covers a task at the top level, but
        // also a name that no task has, so existence needs a check of its own.
        std::wstring parent = L"(project)";
        NameOfTask(name, &parent);
        return parent;
    }
    // Looks from the dependent's side: its predecessors are searched for the source's identifier.
    // Each step runs only if the one before succeeded, so the initial value of the type cannot
    // pass for a link that was not found.
    bool Linked(const wchar_t* from, const wchar_t* to, RuxDependencyType type)
    {
        CComPtr<ITask> source = TaskNamed(from);
        CComPtr<ITask> dependent = TaskNamed(to);
        CComPtr<ITaskDependencies> predecessors;
        CComPtr<ITaskDependency> link;
        LONG id = 0;
        RuxDependencyType found = dtFinishToStart;
        return source && dependent && SUCCEEDED(source->get_ID(&id)) &&
               SUCCEEDED(dependent->get_Predecessors(&predecessors)) &&
               SUCCEEDED(predecessors->ItemByTaskID(id, &link)) && link && SUCCEEDED(link->get_Type(&found)) &&
               found == type;
    }
    static std::vector<std::wstring> Listed(dialogs::Dialog& dialog, int id)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < dialogs::ItemCount(dialog.Item(id)); ++i)
            items.push_back(dialogs::ItemText(dialog.Item(id), i));
        return items;
    }
};

TEST_F(ExcelImportDialogsTest, TasksFromCalcWorkbooksNestLinkAndAreCounted)
{
    for (const char* file : {"office-move.xlsx", "office-move.xls"}) {
        SCOPED_TRACE(file);
        // Both files hold the same tasks, so the tree is emptied and the messages are cleared for
        // each; otherwise the second round would find the first one's tasks and count its message.
        Tree()->DeleteAllTasks();
        dialogs.messages.clear();
        // The file and the dialog's handler are queued before the command runs, because the
        // command does not return until its dialog is closed.
        dialogs.files.push_back(Fixture(file).wstring());
        OnNextDialog<ImportTasksFromExcelDialog>([](ImportTasksFromExcelDialog& dialog) {
            // The header row names each column's field; the rest read "not imported".
            EXPECT_EQ(dialog.Sheet().CellText(1, 0), L"Task name");
            EXPECT_EQ(dialog.Sheet().CellText(9, 0), L"Predecessors");
            EXPECT_EQ(dialog.Sheet().CellText(1, 1), L"Move office");
            dialog.ClickItem(IDOK);
        });
        ASSERT_EQ(Central().OnFileImportTasksFromExcel(), S_OK);
        ASSERT_EQ(driven, 1);
        // Reset so that the next file's round again expects exactly one dialog.
        driven = 0;
        EXPECT_EQ(TaskCount(), 6); // the blank row ends the import
        // Three cases of nesting: one level down, two levels down, and a return to the top level.
        EXPECT_EQ(ParentOf(L"Pack"), L"Move office");
        EXPECT_EQ(ParentOf(L"Load van"), L"Carry");
        EXPECT_EQ(ParentOf(L"Party"), L"(project)");
        EXPECT_FALSE(TaskNamed(L"After the gap"));
        EXPECT_TRUE(Linked(L"Pack", L"Unpack", dtFinishToStart));
        EXPECT_TRUE(Linked(L"Load van", L"Unpack", dtStartToStart));
        EXPECT_TRUE(Linked(L"Pack", L"Carry", dtFinishToStart)); // a number cell names the row too
        CComPtr<ITask> pack = TaskNamed(L"Pack");
        // Both variables start with values other than the expected ones, so a getter that writes
        // nothing fails the test.
        RuxDurationUnit unit = duHour;
        LONG percent = 0;
        pack->get_DurationUnit(&unit);
        pack->get_PercentComplete(&percent);
        EXPECT_EQ(unit, duDay);
        EXPECT_EQ(percent, 50);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], L"6 tasks were read from the workbook.");
    }
}

TEST_F(ExcelImportDialogsTest, TheFieldListFollowsTheColumnAndAFileThatIsNoWorkbookImportsNothing)
{
    // The name has a workbook's extension but the content is plain text, so only reading the file
    // can tell. The dialog still opens, with an empty sheet and its columns already mapped.
    const std::filesystem::path text = folder / "notes.xlsx";
    std::ofstream(text) << "not a workbook";
    dialogs.files.push_back(text.wstring());
    // Compared with the count afterwards instead of with 0, so the test does not depend on what
    // the open project holds.
    const LONG before = TaskCount();
    OnNextDialog<ImportTasksFromExcelDialog>([this](ImportTasksFromExcelDialog& dialog) {
        EXPECT_EQ(dialog.CurrentColumn(), 1);
        const std::vector<std::wstring> first = Listed(dialog, ImportTasksFromExcelDialog::kFieldListId);
        ASSERT_EQ(first.size(), 2u); // "not imported" and the column's own field
        EXPECT_EQ(dialogs::CurrentIndex(dialog.Item(ImportTasksFromExcelDialog::kFieldListId)), 1);
        // Column 9 gives up its field; column 12 takes it.
        dialog.LeaveCell(1, 9);
        dialog.ChooseField(L"(not imported)");
        EXPECT_EQ(dialog.Columns().ColumnOf(excelimport::PredecessorsField), 0);
        dialog.LeaveCell(9, 12);
        const std::vector<std::wstring> offered = Listed(dialog, ImportTasksFromExcelDialog::kFieldListId);
        // A field given up by one column is offered to the others again.
        EXPECT_NE(std::find(offered.begin(), offered.end(), L"Predecessors"), offered.end());
        dialog.ChooseField(L"Predecessors");
        // The mapping is checked in both directions, from field to column and from column to
        // field, and then in the header texts of both columns.
        EXPECT_EQ(dialog.Columns().ColumnOf(excelimport::PredecessorsField), 12);
        EXPECT_EQ(dialog.Columns().FieldOf(12), excelimport::PredecessorsField);
        EXPECT_EQ(dialog.Sheet().CellText(12, 0), L"Predecessors");
        EXPECT_EQ(dialog.Sheet().CellText(9, 0), L"(not imported)");
        dialog.ClickItem(IDOK);
    });
    // Import stops at row 1 and returns 0; the closing message appears all the same, with that
    // number.
    ASSERT_EQ(Central().OnFileImportTasksFromExcel(), S_OK);
    EXPECT_EQ(driven, 1);
    EXPECT_EQ(TaskCount(), before); // the empty sheet's row 1 has no name
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"0 tasks were read from the workbook.");
}

TEST_F(ExcelImportDialogsTest, ASheetOfAWorkbookLoadsIntoTheActiveSheetAtItsOwnPlace)
{
    // Two sheets are added so that the load has neighbours whose names and places it could upset.
    AddUserSheet(L"Budget");
    AddUserSheet(L"Plan");
    const sheethost::SpreadsheetCalls sheet = Spread();
    const LONG active = sheet.GetLong(spread::ActiveSheet);
    const LONG count = sheet.GetLong(386);
    // The active sheet must not be the first, or moving it to the front and back would change
    // nothing and the last check on sheet 1 would contradict the load.
    ASSERT_GT(active, 1);
    std::vector<std::wstring> namesBefore;
    for (LONG page = 1; page <= count; ++page) {
        // Putting the sheet number selects the sheet that later calls address, so it has to come
        // before each read of a name or cell.
        sheet.Put(spread::Sheet, int(page));
        namesBefore.push_back(sheethost::SpreadsheetCalls::AsText(sheet.Get(spread::SheetName)));
    }
    for (const char* file : {"office-move.xlsx", "office-move.xls"}) {
        SCOPED_TRACE(file);
        dialogs.files.push_back(Fixture(file).wstring());
        OnNextDialog<ImportExcelSheetDialog>([this](ImportExcelSheetDialog& dialog) {
            EXPECT_EQ(Listed(dialog, ImportExcelSheetDialog::kSheetListId),
                      (std::vector<std::wstring>{L"Tasks", L"Costs"}));
            // The list counts from 0, so 1 picks "Costs", a sheet that is not the workbook's
            // first.
            dialogs::SetCurrentIndex(dialog.Item(ImportExcelSheetDialog::kSheetListId), 1);
            dialog.ClickItem(IDOK);
        });
        ASSERT_EQ(Central().OnFileImportFromExcel(), S_OK);
        ASSERT_EQ(driven, 1);
        driven = 0;
        // The costs are on the sheet at the active place; every sheet keeps its place and name.
        sheet.Put(spread::Sheet, int(active));
        EXPECT_EQ(sheet.CellText(1, 2), L"Van");
        EXPECT_EQ(sheet.CellText(2, 3), L"35.5");
        for (LONG page = 1; page <= count; ++page) {
            sheet.Put(spread::Sheet, int(page));
            EXPECT_EQ(sheethost::SpreadsheetCalls::AsText(sheet.Get(spread::SheetName)),
                      namesBefore[static_cast<std::size_t>(page - 1)])
                << page;
        }
        // The first place must not hold the costs: the sheet was in front only during the load.
        sheet.Put(spread::Sheet, 1);
        EXPECT_NE(sheet.CellText(1, 2), L"Van");
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(ExcelImportDialogsTest, SheetImportRefusesAFileThatIsNoWorkbookAndCancelChangesNothing)
{
    AddUserSheet(L"Plan");
    const sheethost::SpreadsheetCalls sheet = Spread();
    const LONG active = sheet.GetLong(spread::ActiveSheet);
    sheet.Put(spread::Sheet, int(active));
    // A marker on the active sheet; it has to outlast both the unreadable file and the cancelled
    // dialog.
    sheet.SetCellText(1, 1, L"kept");
    const std::filesystem::path text = folder / "costs.xls";
    std::ofstream(text) << "plain text, no workbook";
    dialogs.files.push_back(text.wstring());
    OnNextDialog<ImportExcelSheetDialog>([](ImportExcelSheetDialog& dialog) { dialog.ClickItem(IDOK); });
    ASSERT_EQ(Central().OnFileImportFromExcel(), S_OK);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"The workbook could not be read, or its sheet could not be loaded.");

    dialogs.files.push_back(Fixture("office-move.xlsx").wstring());
    OnNextDialog<ImportExcelSheetDialog>([](ImportExcelSheetDialog& dialog) { dialog.ClickItem(IDCANCEL); });
    ASSERT_EQ(Central().OnFileImportFromExcel(), S_OK);
    sheet.Put(spread::Sheet, int(active));
    EXPECT_EQ(sheet.CellText(1, 1), L"kept");
    // Still the one message from the unreadable file: cancelling adds none.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // Cancelling the file choice opens nothing.
    OnNextDialog<ImportExcelSheetDialog>([](ImportExcelSheetDialog& dialog) { dialog.ClickItem(IDOK); });
    // No file is queued this time, so the file choice counts as cancelled. The handler would press
    // OK if a dialog came up, and the counter staying at 0 shows that none did.
    driven = 0;
    ASSERT_EQ(Central().OnFileImportFromExcel(), S_OK);
    EXPECT_EQ(driven, 0);
}

TEST_F(ExcelImportDialogsTest, SheetImportIsOfferedOnlyOnAnEditableSheet)
{
    // The state is asked anew after each step: with no added sheet, with an active sheet that
    // cannot be edited, and with one that can. AddUserSheet makes each new sheet the active one.
    EXPECT_FALSE(Frame().Window().QueryCommand(5018).enabled);
    AddUserSheet(L"Locked", false);
    EXPECT_FALSE(Frame().Window().QueryCommand(5018).enabled);
    AddUserSheet(L"Open");
    EXPECT_TRUE(Frame().Window().QueryCommand(5018).enabled);
}

// The program as a user finds it with a sheet add-in listed: its command adds the editable sheet.
TEST_F(ShellTest, ASheetAddedByAnAddinTakesAnImportedSheet)
{
    // The add-in has to be listed before Start for its command to be there afterwards. That is why
    // this test builds on ShellTest: the sheet fixture's SetUp has already started the program.
    ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.SheetAddin", 1);
    ASSERT_TRUE(Start());
    // The command's identifier is looked up by its name; 0 means that no command matched.
    LONG added = 0;
    for (const auto& command : Central().Commands()) {
        if (command->Name() == L"Add an editable sheet")
            added = command->Id();
    }
    ASSERT_NE(added, 0);
    EXPECT_FALSE(Frame().Window().QueryCommand(kFileImportFromExcel).enabled);
    ASSERT_TRUE(Frame().Window().ExecuteCommand(UINT(added)));
    EXPECT_TRUE(Frame().Window().QueryCommand(kFileImportFromExcel).enabled);

    dialogs.files.push_back(Fixture("office-move.xls").wstring());
    int driven = 0;
    // Must be in place before the command opens its modal dialog. The counter goes up only after
    // the type check, so a count of 1 also proves that the right dialog came up.
    dialogs::ScopedModalRunner runner([&driven](QWidget& window) {
        auto* dialog = dynamic_cast<ImportExcelSheetDialog*>(dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        ++driven;
        dialogs::SetCurrentIndex(dialog->Item(ImportExcelSheetDialog::kSheetListId), 0);
        dialog->ClickItem(IDOK);
    });
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kFileImportFromExcel));
    EXPECT_EQ(driven, 1);
    CComPtr<IDispatch> control;
    Chart()->GetSpreadSheetControl(&control);
    const sheethost::SpreadsheetCalls sheet(control);
    // Makes the active sheet the one that the following reads address.
    sheet.Put(spread::Sheet, sheet.Get(spread::ActiveSheet));
    // A sheet import keeps the leading spaces, whereas the task import takes them as indentation
    // and cuts them off.
    EXPECT_EQ(sheet.CellText(1, 2), L"  Pack");
    // The sheet keeps its own name and does not take over that of the workbook's sheet.
    EXPECT_EQ(sheethost::SpreadsheetCalls::AsText(sheet.Get(spread::SheetName)), L"Workbook");
    // The sheet fixture does this in its TearDown; a test on ShellTest has to clear the flag
    // itself.
    Central().put_IsModified(VARIANT_FALSE);
}

} // namespace
} // namespace rux::shell::testing
