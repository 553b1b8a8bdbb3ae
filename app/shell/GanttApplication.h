#pragma once
// The program's application object: it orders start-up for the ways the
// program is started (by a user, by an automation client, to register or
// unregister itself), owns the process-wide state (language, standalone flag,
// window placement, recent files), makes the main frame, and runs the one
// shutdown sequence that closing the window, File > Exit, Quit and the end
// of the session share.

#include "app/shell/frame/GanttMainFrame.h"
#include "app/shell/host/RecentFileList.h"
#include "app/shell/host/ShellHost.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <QObject>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rux::common {
}

namespace rux::common {
class Translator;
}

namespace rux::shell {

class AutoSaveService;
class RuxGanttDisplayApplication;

struct CommandLine {
    bool registerServer = false;
    bool unregisterServer = false;
    bool automation = false; // -Embedding or -Automation
    std::wstring fileName;
    // --recover <instance id>: open that dead instance's autosave copy instead of offering copies.
    std::wstring recoverInstance;
};

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments);

// Writes or removes the program's keys: its class, the AppID, the Adapters
// and Settings keys, and the classes of the modules beside it.
HRESULT RegisterProgram();
HRESULT UnregisterProgram();
// The file names of the modules that live beside the program and are registered with it.
std::span<const char* const> ProgramModules();

class GanttApplication final : public IShellHost {
public:
    GanttApplication();
    ~GanttApplication() override;

    // Start-up; false ends the program (registration requests end here too).
    bool InitInstance(const CommandLine& commandLine);
    // What remains after the message loop; the exit code.
    int ExitInstance();
    // File > Exit: the shutdown sequence with the save prompt.
    void OnAppExit();
    // The session ends: the user may keep the document (false).
    bool SaveAllModified();

    RuxGanttDisplayApplication* Central() const { return central_; }
    GanttMainFrame* MainFrame() const { return frame_.get(); }
    bool CreateMainFrame();
    // The steps start-up and shutdown went through, in order.
    const std::vector<std::wstring>& Steps() const { return steps_; }
    bool IsAutomation() const { return automation_; }
    bool Standalone() const { return standalone_; }
    const std::vector<std::wstring>& RecentFiles() const { return recent_.Files(); }
    bool OpenRecentFile(size_t index);
    // The start dialog, unless the user switched it off; OK keeps its check box.
    void ShowStartScreen();
    // Help > User's Guide: the on-line guide, else the local help page; the help pane
    // shows the local page when no program opens the guide.
    void OnHelpUserGuide();
    bool QuitPosted() const { return quitPosted_; }
    const WindowPlacement& Placement() const { return placement_; }

    // IShellHost
    IShellFrame* EnsureMainFrame() override;
    IShellFrame* Frame() override;
    void SetStandaloneInterface(bool standalone) override { standalone_ = standalone; }
    void SetUserControl(bool user) override { userControl_ = user; }
    void AddRecentFile(const std::wstring& path) override;
    void PostQuit() override;
    void LastClientGone() override;
    std::wstring LanguageName() const override { return language_; }

private:
    void Step(const std::wstring& step);
    // Starts the updater; says so when it is not installed.
    void CheckForUpdates();
    bool ApplicationCommand(UINT id);
    void StoreLanguage(const std::wstring& language);
    void LoadWindowPlacement();
    void SaveWindowPlacement();
    void OpenFirstDocument(const std::wstring& fileName);
    // After the first document: the recovery dialog when autosaved copies
    // wait, otherwise the start dialog when no document was named.
    void OfferRecoveryOrStartScreen(bool commandLineDocument);
    // Offers the copies of instances that died; true when there were any.
    bool RunRecovery(bool commandLineDocument);

    std::unique_ptr<AutoSaveService> autoSave_;
    std::wstring language_;
    bool standalone_ = true;
    bool automation_ = false;
    bool userControl_ = false;
    bool quitPosted_ = false;
    bool exiting_ = false;
    WindowPlacement placement_;
    RecentFileList recent_;
    std::vector<std::wstring> steps_;
    std::shared_ptr<rux::common::Translator> translator_;
    std::unique_ptr<dialogs::ScopedTranslator> dialogTexts_;
    // Dialogs make their hosted controls (the task pages' grids) through the control host.
    std::unique_ptr<dialogs::ScopedHostedControlFactory> dialogControls_;
    CComPtr<IUnknown> classObject_;
    RuxGanttDisplayApplication* central_ = nullptr;
    std::unique_ptr<GanttMainFrame> frame_;
    std::unique_ptr<GanttMainFrame> closingFrame_;
    bool classObjectsRegistered_ = false;
    // Calls queued for later die with the application.
    QObject lifetime_;
};

} // namespace rux::shell
