#pragma once
// The program started in the test's own registry, with the chart library,
// the spreadsheet and the test plug-ins registered, and message boxes, file
// dialogs and the document-type chooser answered by script: the chooser takes
// the name at chooserAnswer's position in the list it was given (cancelled
// for -1); any other modal dialog a test does not answer itself is cancelled.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/dialogs/DocTypeChooser.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dispatch/DispatchEventSink.h"

#include "platform/registry/Registry.h"
#include "platform/win/services/DialogServices.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rux::shell::testing {

void RegisterModule(const char* file);
// Registers the chart library, the spreadsheet and the test plug-ins once.
void RegisterProgramModules();
// Registers them whether or not they were, after a test took them away.
void RegisterProgramModulesAgain();
// Lists an add-in under the Addins key of the hive.
void ListAddin(HKEY hive, const std::wstring& progId, DWORD loadBehavior, const std::wstring& description = {});
DWORD ReadAddinLoadBehavior(const std::wstring& progId);
void DeleteKeyTree(HKEY hive, const wchar_t* path);

// A built module registered for one test only and unregistered after it: the
// other tests expect the test plug-in's document types alone.
class ModuleRegistration {
public:
    explicit ModuleRegistration(const char* file);
    ~ModuleRegistration();
    ModuleRegistration(const ModuleRegistration&) = delete;
    ModuleRegistration& operator=(const ModuleRegistration&) = delete;
    bool Registered() const { return registered_; }

private:
    void* module_ = nullptr;
    bool registered_ = false;
};

// The XML adapter registered for one test only.
class XmlAdapterRegistration : public ModuleRegistration {
public:
    XmlAdapterRegistration() : ModuleRegistration("RuxXmlAdapter.so") {}
};

// A handler of the program's document events, advised on the program's
// document for the object's life.
class AdvisedDocumentEvents {
public:
    AdvisedDocumentEvents(RuxGanttDisplayApplication& program, _IDocumentEventsHandler& handler);
    ~AdvisedDocumentEvents();
    AdvisedDocumentEvents(const AdvisedDocumentEvents&) = delete;
    AdvisedDocumentEvents& operator=(const AdvisedDocumentEvents&) = delete;
    bool Advised() const { return cookie_ != 0; }

private:
    DispatchEventSink<_IDocumentEvents>* sink_;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

class ScriptedDialogs : public win::IDialogProvider {
public:
    std::vector<std::wstring> messages;
    std::vector<std::wstring> captions; // each message box's caption
    std::deque<int> answers;            // message box answers; IDOK when empty
    std::deque<std::wstring> files;     // file dialog answers; cancelled when empty
    std::vector<std::wstring> fileFilters;
    std::deque<int> fileTypes;                 // the chosen filter rows; the proposed row when empty
    std::vector<std::wstring> proposedNames;   // the name each file dialog proposed
    std::vector<std::wstring> proposedFolders; // the folder each file dialog started in; empty: none given
    std::vector<int> proposedTypes;            // the filter row each file dialog proposed

    int ShowMessageBox(const win::MessageBoxRequest& request) override;
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest& request) override;
};

// Points the per-user folders of data, settings and state at folders below root
// for the object's life, then puts their variables back, as it puts back the
// documents and pictures folders a test may point elsewhere.
class ScopedUserFolders {
public:
    explicit ScopedUserFolders(const std::filesystem::path& root);
    ~ScopedUserFolders();
    ScopedUserFolders(const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator=(const ScopedUserFolders&) = delete;

private:
    // The variables, each with the folder below root it is set to (none: only put back).
    static constexpr std::pair<const char*, const char*> kFolders[] = {
        {"XDG_DATA_HOME", "data"},      {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},
        {"XDG_DOCUMENTS_DIR", nullptr}, {"XDG_PICTURES_DIR", nullptr},
    };
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Answers the task properties sheet with OK, writing down the name its first page showed.
void PressOkInTaskProperties(QWidget& window, std::wstring& nameShown);

class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramModules(); }
    void SetUp() override;
    void TearDown() override;

    // Starts the program in user mode; false when start-up ended.
    bool Start(const CommandLine& line = {});
    // Shows the main window and makes it the active one, as the desktop does
    // for the user; false when it did not become active.
    bool ShowActiveMainWindow();
    RuxGanttDisplayApplication& Central() { return *application->Central(); }
    GanttMainFrame& Frame() { return *application->MainFrame(); }
    IGanttChartControl* Chart() { return Central().ChartControl(); }
    LONG TaskCount();
    // The first task of that name in the open document; null when there is none.
    CComPtr<ITask> TaskNamed(const std::wstring& name);
    std::wstring AdapterCalls();
    std::filesystem::path TempFile(const std::string& name);
    // Clicks the task tree window at the height y (below the header row counts
    // from 16); with add, Ctrl joins the row to the selection.
    void ClickTaskTree(LONG y, bool add = false);
    // Clicks the task's row in the task tree.
    void ClickTask(ITask* task, bool add = false);
    LONG UndoSteps();
    // Clicks the standard tool bar's button of the command, once the window's idle pass has set the
    // buttons' states; the button must be enabled.
    void ClickToolButton(UINT command);

    ScriptedDialogs dialogs;
    std::unique_ptr<win::ScopedDialogProvider> scoped;
    std::unique_ptr<dialogs::ScopedModalRunner> modalRunner;
    std::unique_ptr<GanttApplication> application;
    std::filesystem::path folder;
    std::unique_ptr<ScopedUserFolders> userFolders;
    std::filesystem::path workingFolder; // the current folder before the test, put back after it
    int chooserAnswer = 0;
};

} // namespace rux::shell::testing
