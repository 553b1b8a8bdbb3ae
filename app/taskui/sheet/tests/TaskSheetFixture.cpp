/*
 * Gives the sheet tests a clean document and lets them work it much as a user would. Tasks and
 * resources are built through the chart's COM interfaces and looked up again by name, then
 * selected by clicks on their rows. RunSheet opens the properties sheet over that selection and
 * hands it to the test's callback from inside the modal loop. There the grid helpers go in a fixed
 * order: show the page, open a cell, then choose or type, which also closes the editor. The tree
 * pointer is shared by the helpers and is valid from SetUp to TearDown.
 */
#include "app/taskui/sheet/tests/TaskSheetFixture.h"

#include "app/shell/actions/TaskActions.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <algorithm>

namespace rux::taskui::testing {

namespace {

// Finds the open editor by window class below the grid's own window. The grid is taken to be the
// last control in the page's template, so a control added after it would break the lookup. Null
// when the grid has no window or holds no such child.
HWND EditorWindow(TaskGridPage& page, const wchar_t* className)
{
    const HWND grid = host::HostedControlWindowOfWidget(page.Item(page.Template().controls.back().id));
    return grid ? FindDescendantByClass(grid, className) : nullptr;
}

} // namespace

void TaskSheetTest::SetUpTestSuite()
{
    ShellTest::SetUpTestSuite();
    // The test framework calls this once for each suite that inherits it, so the static flag keeps
    // a second suite in the same process from registering the module again.
    static bool registered = false;
    if (!registered)
        shell::testing::RegisterModule("RuxSimpleGrid.so");
    registered = true;
}

void TaskSheetTest::SetUp()
{
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    // Starts each test from no tasks, then forgets the deletion itself so that undo counts begin
    // at zero.
    tree->DeleteAllTasks();
    Chart()->ClearUndoRedo();
}

void TaskSheetTest::TearDown()
{
    // The tree reference is let go and the modified mark cleared while the program is still up,
    // before the base class takes it down.
    tree.Release();
    Central().put_IsModified(VARIANT_FALSE);
    ShellTest::TearDown();
}

// Parent 0 stands for the top level. Id also gives 0 for an unknown parent, so a misspelt name
// records a failure and the task lands at the top level.
CComPtr<ITask> TaskSheetTest::Add(const std::wstring& name, const std::wstring& parent)
{
    CComPtr<ITask> task;
    tree->AddTask(parent.empty() ? 0 : Id(parent), -1, CComBSTR(name.c_str()), &task);
    return task;
}

// A missing name records a failure without ending the test and returns null, so callers that go
// straight through the pointer need the task to exist.
CComPtr<ITask> TaskSheetTest::Task(const std::wstring& name)
{
    if (CComPtr<ITask> task = TaskNamed(name))
        return task;
    ADD_FAILURE() << "no task named " << std::string(name.begin(), name.end());
    return nullptr;
}

LONG TaskSheetTest::Id(const std::wstring& name)
{
    LONG id = 0;
    if (CComPtr<ITask> task = Task(name))
        task->get_ID(&id);
    return id;
}

void TaskSheetTest::Link(const std::wstring& source, const std::wstring& dependent, RuxDependencyType type)
{
    ASSERT_EQ(tree->DependencyLink(Id(source), Id(dependent), type), S_OK);
}

// The first click comes without Ctrl and so starts a new selection; the others extend it. An empty
// list clicks nothing and leaves the selection as it was.
void TaskSheetTest::Select(const std::vector<std::wstring>& names)
{
    bool first = true;
    for (const std::wstring& name : names) {
        ClickTask(Task(name), !first);
        first = false;
    }
    // Lets queued events run, so that whatever follows the selection has happened before the test
    // goes on.
    QApplication::processEvents();
}

// Returns -1 when the resource could not be added.
LONG TaskSheetTest::AddResource(const std::wstring& name)
{
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    LONG id = -1;
    Chart()->get_Resources(&resources);
    if (resources && SUCCEEDED(resources->Add(CComBSTR(name.c_str()), &resource)) && resource)
        resource->get_ID(&id);
    return id;
}

void TaskSheetTest::Assign(const std::wstring& task, LONG resource, LONG units)
{
    CComPtr<IResources> resources;
    CComPtr<IResource> item;
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    Chart()->get_Resources(&resources);
    ASSERT_EQ(resources->ItemByID(resource, &item), S_OK);
    ASSERT_EQ(Task(task)->get_Resources(&assignments), S_OK);
    ASSERT_EQ(assignments->Add(item, &assignment), S_OK);
    ASSERT_EQ(assignment->put_Units(units), S_OK);
}

// Keyed by resource ID, so two assignments of one resource would show as one entry with the units
// of the later.
std::map<LONG, LONG> TaskSheetTest::Assignments(const std::wstring& task)
{
    std::map<LONG, LONG> result;
    CComPtr<ITaskResources> assignments;
    LONG count = 0;
    Task(task)->get_Resources(&assignments);
    assignments->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        LONG id = 0, units = 0;
        assignments->Item(index, &assignment);
        assignment->get_Resource(&resource);
        resource->get_ID(&id);
        assignment->get_Units(&units);
        result[id] = units;
    }
    return result;
}

// The callback runs first and the button is pressed after it. A fatal assertion in act returns
// from act alone, so the sheet is still closed and the modal loop ends. The sheet is declared
// before the runner and so outlives the callback that refers to it.
int TaskSheetTest::RunSheet(const std::function<void(TaskPropertiesSheet&)>& act, bool ok, bool notes)
{
    TaskPropertiesSheet sheet(&shell::TaskActions::GetTaskEndDate);
    sheet.SetNotesSupported(notes);
    EXPECT_EQ(sheet.SetDocument(Chart()), S_OK);
    dialogs::ScopedModalRunner runner([&](QWidget&) {
        act(sheet);
        if (ok)
            sheet.Sheet().PressOK();
        else
            sheet.Sheet().PressCancel();
    });
    return sheet.DoModalAndApply();
}

bool TaskSheetTest::ShowPage(TaskPropertiesSheet& sheet, int index)
{
    return sheet.Sheet().SetActivePage(index);
}

// OpenEditor takes no cell, so the row and column are selected first.
void TaskSheetTest::OpenCell(TaskGridPage& page, LONG row, LONG column)
{
    ASSERT_NE(page.Grid(), nullptr);
    page.Grid()->put_SelectedRow(row);
    page.Grid()->put_SelectedCol(column);
    ASSERT_EQ(page.Grid()->OpenEditor(), S_OK);
}

std::vector<std::wstring> TaskSheetTest::ListTexts(TaskGridPage& page)
{
    std::vector<std::wstring> texts;
    const HWND box = EditorWindow(page, WC_COMBOBOXW);
    // A list box that exists but is hidden counts as no open editor and gives no texts.
    const LRESULT count = box && IsWindowVisible(box) ? SendMessageW(box, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT index = 0; index < count; ++index) {
        wchar_t text[256] = {};
        SendMessageW(box, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

void TaskSheetTest::Choose(TaskGridPage& page, const std::wstring& text)
{
    const HWND box = EditorWindow(page, WC_COMBOBOXW);
    ASSERT_NE(box, nullptr);
    const std::vector<std::wstring> texts = ListTexts(page);
    const auto found = std::find(texts.begin(), texts.end(), text);
    ASSERT_NE(found, texts.end()) << "no entry " << std::string(text.begin(), text.end());
    // ListTexts keeps the list's order, so a position in the vector is also the entry's index in
    // the box. With equal texts the first is chosen.
    const auto index = found - texts.begin();
    SendMessageW(box, CB_SETCURSEL, WPARAM(index), 0);
    page.Grid()->CloseEditor(VARIANT_TRUE);
}

// Replaces the whole text at once, without character messages; TypeKeyByKey is for handling that
// depends on those.
bool TaskSheetTest::Type(TaskGridPage& page, const std::wstring& text)
{
    const HWND edit = EditorWindow(page, WC_EDITW);
    EXPECT_NE(edit, nullptr);
    SetWindowTextW(edit, text.c_str());
    return page.Grid()->CloseEditor(VARIANT_TRUE) == S_OK;
}

bool TaskSheetTest::TypeKeyByKey(TaskGridPage& page, const std::wstring& text)
{
    const HWND edit = EditorWindow(page, WC_EDITW);
    EXPECT_NE(edit, nullptr);
    // Emptied first, so that the characters sent do not join the cell's old text.
    SetWindowTextW(edit, L"");
    for (wchar_t c : text)
        SendMessageW(edit, WM_CHAR, WPARAM(c), 0);
    return page.Grid()->CloseEditor(VARIANT_TRUE) == S_OK;
}

std::wstring TaskSheetTest::CellText(TaskGridPage& page, LONG row, LONG column)
{
    CComBSTR text;
    page.Grid()->get_CellText(row, column, &text);
    // A null BSTR is an empty string, so an empty cell reads as empty text.
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

LONG TaskSheetTest::Rows(TaskGridPage& page)
{
    LONG rows = 0;
    page.Grid()->get_RowCount(&rows);
    return rows;
}

} // namespace rux::taskui::testing
