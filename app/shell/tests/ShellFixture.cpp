/*
 * Runs the program inside a test process with registry keys, user folders and dialog answers
 * prepared for each test, and gives tests the means to drive and read it. SetUp puts the scripted
 * dialogs, cleared keys and temporary folders in place and makes the application last; a test then
 * calls Start, and TearDown ends the program before it takes the answers and folders away. Helpers
 * that go through Central, Chart or Frame need a Start that has built those objects. Dialog
 * requests are written down and answered from queues, so a test sets its answers beforehand and
 * compares the requests afterwards.
 */
#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/sheet/TaskSheetPage.h"
#include "common/settings/SettingsStore.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/MainFrame.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/registry/Registry.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <dlfcn.h>

#include <cstdlib>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::shell::testing {

// The assertion returns from this function alone, so a caller goes on with its next module after a
// failure; the test is still marked as failed, with the file's name.
void RegisterModule(const char* file)
{
    ASSERT_EQ(win::testing::RegisterBuiltModule(file), S_OK) << file;
}

void RegisterProgramModules()
{
    // Every suite built on the fixture comes through here, and the flag lives as long as the
    // process. It is set before the work, so a failed registration is not tried again by the next
    // suite.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterProgramModulesAgain();
}

void RegisterProgramModulesAgain()
{
    RegisterModule("libruxspread.so");
    RegisterModule("libruxink.so");
    RegisterModule("libruxrichedit.so");
    RegisterModule("RuxGanttChartControl.so");
    RegisterModule("RuxShellTestPlugins.so");
}

void ListAddin(HKEY hive, const std::wstring& progId, DWORD loadBehavior, const std::wstring& description)
{
    // The key is made when it is missing and opened when it exists, so listing the same add-in
    // again overwrites its values.
    HKEY key = nullptr;
    const std::wstring path = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\" + progId;
    ASSERT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior), sizeof(DWORD));
    const std::wstring name = progId + L" name";
    // The size is in bytes and includes the closing zero: "No.Such.Addin name" has 18 characters,
    // so 19 times sizeof(wchar_t) is passed.
    RegSetValueExW(key, L"FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    // Without a description the value is left out altogether, not stored as an empty text.
    if (!description.empty())
        RegSetValueExW(key, L"Description", 0, REG_SZ, reinterpret_cast<const BYTE*>(description.c_str()),
                       static_cast<DWORD>((description.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Reads the user's hive only, even for an add-in listed in the machine's. 0xFFFFFFFF stands for a
// record that is not there, which keeps it apart from a stored 0.
DWORD ReadAddinLoadBehavior(const std::wstring& progId)
{
    HKEY key = nullptr;
    const std::wstring path = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\" + progId;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0xFFFFFFFF;
    DWORD value = 0xFFFFFFFF, bytes = sizeof(value), type = 0;
    RegQueryValueExW(key, L"LoadBehavior", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
    RegCloseKey(key);
    return value;
}

void DeleteKeyTree(HKEY hive, const wchar_t* path)
{
    // The result is dropped on purpose of use: SetUp deletes trees that may not exist, and that is
    // no failure there.
    RegDeleteTreeW(hive, path);
}

// The module's handle is kept because the destructor looks up the unregister function in it.
ModuleRegistration::ModuleRegistration(const char* file)
{
    registered_ = win::testing::RegisterBuiltModule(file, &module_) == S_OK;
}

ModuleRegistration::~ModuleRegistration()
{
    if (!registered_)
        return;
    // The function is looked up by name at run time, and a module that does not export it is left
    // as it is.
    if (auto unregister = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module_, "DllUnregisterServer")))
        unregister();
}

// The sink is made first and then advised on the program's connection point. If the point is not
// found or the advise fails, the cookie stays 0 and Advised answers false, so a test should check
// that before it waits for events.
AdvisedDocumentEvents::AdvisedDocumentEvents(RuxGanttDisplayApplication& program, _IDocumentEventsHandler& handler)
    : sink_(DispatchEventSink<_IDocumentEvents>::Create(handler))
{
    CComQIPtr<IConnectionPointContainer> container(static_cast<IApplication*>(&program));
    if (container && SUCCEEDED(container->FindConnectionPoint(uuidof<_IDocumentEvents>(), &point_)) && point_)
        point_->Advise(sink_, &cookie_);
}

// The order matters: Unadvise ends the subscription, Disconnect then cuts the sink from the
// handler in case somebody still holds the sink, and Release gives up this object's own reference
// last.
AdvisedDocumentEvents::~AdvisedDocumentEvents()
{
    if (point_ && cookie_ != 0)
        point_->Unadvise(cookie_);
    sink_->Disconnect();
    sink_->Release();
}

// Answers are used up from the front, one a box. With answers set to {IDCANCEL}, the first box
// gets IDCANCEL and a second one gets IDOK.
int ScriptedDialogs::ShowMessageBox(const win::MessageBoxRequest& request)
{
    messages.push_back(request.text);
    captions.push_back(request.caption);
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

win::FileDialogAnswer ScriptedDialogs::ShowFileDialog(const win::FileDialogRequest& request)
{
    std::wstring filter;
    // The rows are joined into one text for easy comparison; a row with description "Plans" and
    // patterns "*.ruxt" becomes "Plans|*.ruxt|".
    for (const win::FileFilter& row : request.filters)
        filter += row.description + L"|" + row.patterns + L"|";
    fileFilters.push_back(filter);
    proposedNames.push_back(request.fileName);
    proposedFolders.push_back(request.initialFolder);
    proposedTypes.push_back(request.filterIndex);
    win::FileDialogAnswer answer;
    // The request has been recorded by now, so a cancelled dialog still leaves its entries in the
    // lists.
    if (files.empty())
        return answer;
    answer.accepted = true;
    answer.path = files.front();
    files.pop_front();
    answer.filterIndex = request.filterIndex;
    // A filter row is taken only along with a file, so a cancelled dialog does not use one up.
    if (!fileTypes.empty()) {
        answer.filterIndex = fileTypes.front();
        fileTypes.pop_front();
    }
    return answer;
}

ScopedUserFolders::ScopedUserFolders(const std::filesystem::path& root)
{
    for (const auto& [variable, below] : kFolders) {
        const char* value = std::getenv(variable);
        // The value is copied at once, since the setenv below may invalidate the pointer from
        // getenv. An unset variable is kept as nullopt, apart from one set to an empty text, so
        // that the destructor can unset it again.
        saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        if (below == nullptr)
            continue;
        const std::filesystem::path path = root / below;
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        ::setenv(variable, path.c_str(), 1);
    }
}

ScopedUserFolders::~ScopedUserFolders()
{
    for (const auto& [variable, value] : saved_) {
        if (value)
            ::setenv(variable, value->c_str(), 1);
        else
            ::unsetenv(variable);
    }
}

// The dialog answers come first and the application last, so that the program finds its registry,
// folders and settings ready. An assertion that fails here ends SetUp early, but googletest still
// calls TearDown.
void ShellTest::SetUp()
{
    scoped = std::make_unique<win::ScopedDialogProvider>(dialogs);
    modalRunner = std::make_unique<dialogs::ScopedModalRunner>([this](QWidget& window) {
        dialogs::Dialog* dialog = dialogs::DialogOf(&window);
        if (dialog == nullptr)
            return;
        // A dialog other than the chooser is escaped, and so is the chooser when chooserAnswer is
        // negative.
        if (dynamic_cast<DocTypeChooser*>(dialog) == nullptr || chooserAnswer < 0) {
            dialog->PressEscape();
            return;
        }
        QWidget* list = dialog->Item(DocTypeChooser::kListId);
        // The match is on the item's data, not on its row, so the order shown does not matter:
        // with chooserAnswer 0, a row 2 whose data is 0 is the one selected. Without a match the
        // selection stays as the dialog set it.
        for (int row = 0; row < dialogs::ItemCount(list); ++row)
            if (dialogs::ItemData(list, row) == chooserAnswer)
                dialogs::SetCurrentIndex(list, row);
        dialog->ClickItem(IDOK);
    });
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-shell-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters, so it needs the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // Each test starts as a new user, whichever tests ran before it in the process:
    // no options, recent documents, bar layout or listed add-ins in the registry,
    // and per-user folders of its own for the stored parameters, fonts and copies.
    DeleteKeyTree(HKEY_CURRENT_USER, L"SOFTWARE\\Rux20");
    DeleteKeyTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins");
    userFolders = std::make_unique<ScopedUserFolders>(folder / "user");
    // A file dialog moves the current folder to the chosen file's, often the test's own folder.
    std::error_code unknown;
    workingFolder = std::filesystem::current_path(unknown);
    // The start dialog would wait for a user; the tests of the dialog switch it back on.
    SettingsStore::WriteSetting(L"DontShowStartScreen", 1);
    application = std::make_unique<GanttApplication>();
}

// The null checks cover a SetUp that ended early and a program that has no window or central
// object. The application goes before the modal runner and the dialog provider, so that a dialog
// raised during the exit still gets an answer.
void ShellTest::TearDown()
{
    // The test's document is thrown away: the exit asks nothing, which, refused
    // or unanswered, would leave the program and its document alive past the test.
    if (application && application->Central())
        Central().put_IsModified(VARIANT_FALSE);
    if (application && application->MainFrame())
        application->OnAppExit();
    else if (application && application->Central()) {
        // An instance that ended without a window (its last client gone) leaves
        // its central object, adapters and add-ins to the process's end; the
        // tests' process goes on, so they are shut down here.
        BOOL goOn = TRUE;
        Central().Shutdown(TRUE, &goOn);
    }
    if (application)
        application->ExitInstance();
    application.reset();
    modalRunner.reset();
    scoped.reset();
    userFolders.reset();
    std::error_code ignored;
    // The process leaves the test's folder before that folder is removed; otherwise the next test
    // could start in a folder that no longer exists.
    if (!workingFolder.empty())
        std::filesystem::current_path(workingFolder, ignored);
    std::filesystem::remove_all(folder, ignored);
}

bool ShellTest::Start(const CommandLine& line)
{
    const bool started = application->InitInstance(line);
    // Events are processed whether or not the start succeeded, so work queued by either outcome is
    // done before the test looks.
    QApplication::processEvents();
    return started;
}

bool ShellTest::ShowActiveMainWindow()
{
    QWidget& window = Frame().Window();
    window.show();
    QApplication::setActiveWindow(&window);
    return win::testing::ProcessEventsUntil([&] { return window.isActiveWindow(); });
}

void PressOkInTaskProperties(QWidget& window, std::wstring& nameShown)
{
    dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window);
    ASSERT_NE(sheet, nullptr);
    // The name is read before PressOK, while the page's controls are certain to be there.
    nameShown = sheet->Page(0)->ItemAs<QLineEdit>(taskui::TaskSheetPage::kNameId)->text().toStdWString();
    sheet->PressOK();
}

// Answers -1 when the tree or its tasks cannot be had, which differs from the 0 of an open
// document without tasks.
LONG ShellTest::TaskCount()
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = -1;
    if (SUCCEEDED(Central().get_TaskTree(&tree)) && SUCCEEDED(tree->EnumTasks(&tasks)))
        tasks->get_Count(&count);
    return count;
}

CComPtr<ITask> ShellTest::TaskNamed(const std::wstring& name)
{
    CComPtr<ITaskTree> tree;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    if (FAILED(Central().get_TaskTree(&tree)) || FAILED(tree->EnumTasks(&tasks)))
        return nullptr;
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComBSTR text;
        tasks->Item(index, &task);
        task->get_Name(&text);
        // A task without a name compares as an empty text. A search for an empty name therefore
        // finds the first such task.
        if (std::wstring(text ? text : L"") == name)
            return task;
    }
    return nullptr;
}

// The test adapter answers its description with a log of the calls it received, one a line, such
// as "Connect" and then "FileNew 0". Without an adapter or a text the result is empty.
std::wstring ShellTest::AdapterCalls()
{
    IGanttAdapter* adapter = Central().CurrentAdapter();
    CComBSTR calls;
    if (adapter)
        adapter->GetDescription(&calls);
    return calls ? std::wstring(calls) : std::wstring();
}

std::filesystem::path ShellTest::TempFile(const std::string& name)
{
    return folder / name;
}

void ShellTest::ClickTaskTree(LONG y, bool add)
{
    LONG window = 0;
    Chart()->get_Hwnd(&window);
    HWND treeWindow = FindDescendantByClass(HandleFromLong<HWND>(window), L"Rux Tree Control");
    ASSERT_NE(treeWindow, nullptr);
    // The point is in the tree window's own coordinates, x in the low word and y in the high word:
    // y 26 gives 26 * 65536 + 60 = 1703996.
    const LPARAM point = MAKELPARAM(WORD(60), WORD(y));
    SendMessageW(treeWindow, WM_LBUTTONDOWN, MK_LBUTTON | (add ? MK_CONTROL : 0), point);
    SendMessageW(treeWindow, WM_LBUTTONUP, 0, point);
}

void ShellTest::ClickTask(ITask* task, bool add)
{
    LONG top = 0, bottom = 0;
    ASSERT_EQ(Chart()->GetTaskTreeItemBounds(task, &top, &bottom), S_OK);
    constexpr LONG kHeaderHeight = 16; // the bounds count from below the header row
    // Clicks the middle of the row: bounds of 20 and 40 give 16 + 30 = 46.
    ClickTaskTree(kHeaderHeight + (top + bottom) / 2, add);
}

LONG ShellTest::UndoSteps()
{
    LONG steps = 0;
    Chart()->get_CountUndoActions(&steps);
    return steps;
}

void ShellTest::ClickToolButton(UINT command)
{
    frame::KitToolBar* bar = Frame().Window().ToolBar(kStandardBar);
    ASSERT_NE(bar, nullptr);
    // The idle pass has to run before isEnabled is read, because a button's state may still be
    // that of an earlier moment.
    Frame().Window().RunIdleUpdate();
    QWidget* button = bar->WidgetOf(command);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    win::testing::ProcessEvents();
}

} // namespace rux::shell::testing
