#pragma once
// The program started on an empty document, with helpers that build small
// task trees, select tasks as the user does, run the task properties sheet
// with the test acting while it is open, and drive the pages' grids.

#include "app/shell/tests/ShellFixture.h"

#include "app/taskui/sheet/TaskPropertiesSheet.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::taskui::testing {

class TaskSheetTest : public shell::testing::ShellTest {
protected:
    // The program's modules and the simple grid's, registered once.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Adds a task under the named parent ("" for the top level).
    CComPtr<ITask> Add(const std::wstring& name, const std::wstring& parent = L"");
    CComPtr<ITask> Task(const std::wstring& name);
    LONG Id(const std::wstring& name);
    void Link(const std::wstring& source, const std::wstring& dependent, RuxDependencyType type = dtFinishToStart);
    // Clicks the tasks' rows, the first alone and the rest with Ctrl.
    void Select(const std::vector<std::wstring>& names);
    LONG AddResource(const std::wstring& name);
    void Assign(const std::wstring& task, LONG resource, LONG units);
    // Resource ID to units of the task's assignments.
    std::map<LONG, LONG> Assignments(const std::wstring& task);

    // Runs the sheet over the selection: act runs while it is shown, then OK
    // is pressed (Cancel without ok). The modal result; a refused OK ends as IDCANCEL.
    // With notes the sheet has its Notes page, as for a document type that stores notes.
    int RunSheet(const std::function<void(TaskPropertiesSheet&)>& act, bool ok = true, bool notes = false);

    // Shows the page (making it) and answers whether it came up.
    static bool ShowPage(TaskPropertiesSheet& sheet, int index);
    // Opens the grid's editor on the cell.
    static void OpenCell(TaskGridPage& page, LONG row, LONG column);
    // The texts the open list editor offers, in its order; none while no list editor is open.
    static std::vector<std::wstring> ListTexts(TaskGridPage& page);
    // Chooses the entry of the open list editor with that text and closes it, saving.
    static void Choose(TaskGridPage& page, const std::wstring& text);
    // Types the text into the open edit editor and closes it, saving; false when the editor stayed open.
    static bool Type(TaskGridPage& page, const std::wstring& text);
    // Types the text into the open edit editor a character message at a time, as the keyboard does, and closes
    // it, saving; false when the editor stayed open.
    static bool TypeKeyByKey(TaskGridPage& page, const std::wstring& text);
    static std::wstring CellText(TaskGridPage& page, LONG row, LONG column);
    static LONG Rows(TaskGridPage& page);

    CComPtr<ITaskTree> tree;
};

} // namespace rux::taskui::testing
