/*
 * Takes the process from its arguments to its exit code. ParseCommandLine's result picks the road
 * through InitInstance: a registration request does its work and returns false, an automation
 * start registers class objects and waits without a frame, and a user start builds the frame,
 * opens a document and then offers recovery or the start dialog. EnsureMainFrame makes the frame
 * later for an automation start. The language, placement and recent files are loaded before the
 * frame exists, because the frame reads them through callbacks and a reference. Leaving has two
 * parts: OnAppExit asks, hides the frame and queues its destruction, then ExitInstance saves the
 * placement and releases the COM objects.
 */
#include "app/shell/GanttApplication.h"

#include "app/shell/CentralDocumentSite.h"
#include "app/shell/autosave/AutoSaveDialog.h"
#include "app/shell/autosave/AutoSaveRecovery.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/dialogs/AboutDialog.h"
#include "app/shell/dialogs/SplashWindow.h"

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/StartDialog.h"
#include "app/shell/dialogs/UrlMap.h"
#include "app/shell/host/ProcessState.h"
#include "app/shell/host/ProgramDesktopEntry.h"
#include "app/shell/host/RegistryKeys.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "common/files/WidePath.h"
#include "common/memory/HeapWarmUp.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassObjectTable.h"
#include "platform/com/objects/SingletonClassFactory.h"
#include "platform/dispatch/TypeLibraryRegistration.h"
#include "platform/frame/FrameTrace.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/ink/control/InkTexts.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryWriteBatch.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include <filesystem>
#include <optional>

namespace SettingsStore = rux::common::SettingsStore;
using rux::common::InitTranslator;
using rux::common::PathFromWide;
using rux::common::ReleaseTranslator;
using rux::common::Translator;
using rux::common::WriteLogLine;

namespace rux::shell {

namespace {

constexpr const wchar_t* kAppId = L"{3DD96A8F-8154-45E5-A9B9-E535DFAB29EE}";
constexpr const wchar_t* kRecentKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Recent File List";
constexpr size_t kRecentCount = 5;

ClassObjectTable& ProgramClasses()
{
    // Built on first use and shared by registration, start-up and shutdown, so they work on the
    // same class entry and the same cached class object.
    static ClassObjectTable table{
        {{CLSID_RuxGanttDisplayApplication, L"RuxGanttDisplayApplication2 Class", L"RuxGanttDisplay2.Application.1",
          L"RuxGanttDisplay2.Application"},
         &CreateClassObject<SingletonClassFactory<RuxGanttDisplayApplication>>},
    };
    return table;
}

// The modules that live beside the program and are registered with it.
const char* const kModules[] = {"libruxspread.so",  "libruxink.so",     "libruxrichedit.so", "RuxGanttChartControl.so",
                                "RuxXmlAdapter.so", "RuxSimpleGrid.so", "RuxThumbnail.so",   "Taskscope.so",
                                "libruxscript.so",  "Folioset.so",      "Snapshots.so",      "Tallyup.so",
                                "Mapferry.so",      "Heirloom.so",      "Planferry.so",      "RuxMm6Adapter.so",
                                "libruxmindmap.so"};

// Loads a module and runs one of its exported entries. The register and unregister entries are
// both called through the same function type, so they must keep the same signature. A module that
// does not load and one that lacks the entry both give E_FAIL.
HRESULT RunModuleEntry(const std::filesystem::path& file, const char* entry)
{
    // RTLD_NOW makes a module with unresolved symbols fail here instead of in the middle of its
    // entry. RTLD_LOCAL keeps its names out of the lookup of modules loaded later, which matters
    // because they share the same entry names.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return E_FAIL;
    auto function = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, entry));
    return function ? function() : E_FAIL;
}

// Creates the key when it is absent and writes one text value. A null name means the key's default
// value; a null name with an empty text creates the bare key and writes no value, as for the
// Adapters and Settings keys. Failures are not reported to the caller.
void WriteKeyText(HKEY hive, const std::wstring& path, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (name != nullptr || !text.empty())
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

} // namespace

namespace {

// The switch an argument names, in lower case: "-name", "--name" or "/name".
// On Linux "/" also starts every absolute path, so a "/" argument is a switch
// only when it names one the program knows; anything else there is a document.
std::optional<std::wstring> SwitchName(const std::wstring& argument)
{
    if (argument.empty() || (argument[0] != L'-' && argument[0] != L'/'))
        return std::nullopt;
    // Two characters are cut for "--" and one otherwise, so "--Recover" and "/Recover" both become
    // "recover" once lowered. "/home/a" becomes "home/a", matches no known name and is treated as
    // a document.
    std::wstring name = argument.substr(argument[0] == L'-' && argument.size() > 1 && argument[1] == L'-' ? 2 : 1);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towlower(c));
    static const std::wstring known[] = {L"regserver", L"unregserver", L"embedding", L"automation", kRecoverSwitchName};
    if (argument[0] == L'/' && std::find(std::begin(known), std::end(known), name) == std::end(known))
        return std::nullopt;
    return name;
}

} // namespace

// Sorts the arguments into switches and one document. An unknown switch with a dash is dropped,
// and so is a recover switch that ends the list without an id. Of several documents the first is
// kept.
CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments)
{
    CommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::wstring& argument = arguments[index];
        if (const std::optional<std::wstring> name = SwitchName(argument)) {
            if (*name == L"regserver")
                line.registerServer = true;
            else if (*name == L"unregserver")
                line.unregisterServer = true;
            else if (*name == L"embedding" || *name == L"automation")
                line.automation = true;
            else if (*name == kRecoverSwitchName && index + 1 < arguments.size())
                line.recoverInstance = arguments[++index];
            continue;
        }
        if (line.fileName.empty())
            line.fileName = argument;
    }
    return line;
}

std::span<const char* const> ProgramModules()
{
    return kModules;
}

// Registers the class and the type library first, and writes the remaining keys only if both
// succeeded. A module file that is not in the program folder is skipped, while one that is there
// and fails ends the registration. What was written before a failure stays in place.
HRESULT RegisterProgram()
{
    HRESULT hr = ProgramClasses().RegisterLocalServer(ProgramPath());
    // The object model's library is built into the program: clients find it under its LIBID.
    if (SUCCEEDED(hr))
        hr = RegisterTypeLibrary(RuxInterfacesTypeLibrary(), ProgramPath());
    if (FAILED(hr))
        return hr;
    WriteKeyText(HKEY_CLASSES_ROOT, std::wstring(L"AppID\\") + kAppId, nullptr, L"RuxGanttDisplay");
    WriteKeyText(HKEY_CLASSES_ROOT, L"AppID\\RuxGanttDisplay.EXE", L"AppID", kAppId);
    WriteKeyText(HKEY_CLASSES_ROOT, L"CLSID\\{BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C}", L"AppID", kAppId);
    WriteKeyText(HKEY_CLASSES_ROOT, L"CLSID\\{BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C}\\Programmable", nullptr, L"");
    WriteKeyText(HKEY_LOCAL_MACHINE, kAdaptersKey, nullptr, L"");
    WriteKeyText(HKEY_LOCAL_MACHINE, kSettingsKey, nullptr, L"");
    for (const char* module : kModules) {
        const std::filesystem::path file = ProgramFolder() / module;
        if (std::filesystem::exists(file) && FAILED(RunModuleEntry(file, "DllRegisterServer")))
            return E_FAIL;
    }
    std::string error;
    if (!InstallProgramDesktopEntry(PathFromWide(ProgramPath()), &error)) {
        std::fprintf(stderr, "RuxGantt: %s\n", error.c_str());
        return E_FAIL;
    }
    return S_OK;
}

// Undoes the registration as far as it can: the results of the modules, the desktop entry and the
// key deletions are ignored, so one failing module does not keep the rest registered. The return
// value is that of the class table alone.
HRESULT UnregisterProgram()
{
    for (const char* module : kModules) {
        const std::filesystem::path file = ProgramFolder() / module;
        if (std::filesystem::exists(file))
            RunModuleEntry(file, "DllUnregisterServer");
    }
    RemoveProgramDesktopEntry(nullptr);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"AppID\\") + kAppId).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"AppID\\RuxGanttDisplay.EXE");
    UnregisterTypeLibrary(RuxInterfacesTypeLibrary());
    // The Adapters and Settings keys stay: they hold what other modules and the user wrote.
    return ProgramClasses().UnregisterServer();
}

GanttApplication::GanttApplication() : recent_(kRecentKey, kRecentCount)
{
    // What the frame refuses to use, such as a damaged stored bar layout, is noted in the trace log.
    frame::SetFrameTraceWriter([](const std::wstring& line) { WriteLogLine(L"%ls", line.c_str()); });
    WriteLogLine(L"Init autosave");
    autoSave_ = std::make_unique<AutoSaveService>();
    WriteLogLine(L"Init autosave complete");
}

// The frames go first because they hold a reference to the central object and write to placement_
// as they are destroyed. The central object then loses its host pointer before the class object
// that was taken in InitInstance is released.
GanttApplication::~GanttApplication()
{
    closingFrame_.reset();
    frame_.reset();
    if (central_)
        central_->SetHost(nullptr);
    classObject_.Release();
    ProgramClasses().ReleaseClassObjects();
    frame::SetFrameTraceWriter(nullptr);
}

void GanttApplication::Step(const std::wstring& step)
{
    steps_.push_back(step);
    WriteLogLine(L"%ls", step.c_str());
}

// Registration requests are handled before the language, the translator or any window is set up,
// and removal wins when both switches are given. A false return ends the program, both after a
// finished registration and after a failed start.
bool GanttApplication::InitInstance(const CommandLine& commandLine)
{
    standalone_ = true;
    LoadWindowPlacement();
    if (commandLine.unregisterServer) {
        Step(L"Unregister");
        UnregisterProgram();
        return false;
    }
    if (commandLine.registerServer) {
        Step(L"Register");
        const HRESULT hr = RegisterProgram();
        if (FAILED(hr))
            std::fprintf(stderr, "RuxGantt: registration failed (0x%08X)\n", unsigned(hr));
        return false;
    }
    // A document named on the command line is read once the main window is up:
    // its fresh memory is populated on another core meanwhile, well ahead of the reader.
    if (!commandLine.fileName.empty() && !commandLine.automation)
        memory::PrepareForDocument(memory::DocumentTextBytes(common::PathFromWide(commandLine.fileName)));
    automation_ = commandLine.automation;
    recent_.Load();
    language_ = SettingsStore::ReadSettingString(L"Language");
    // The fallback lives in language_ alone; the setting is written when the user picks a
    // language.
    if (language_.empty())
        language_ = L"English";
    translator_ = InitTranslator();
    // Dialogs and ink texts look their keys up in the translator, so these hooks are set once
    // InitTranslator has run. OnAppExit takes the dialog hook away before it releases the
    // translator.
    dialogTexts_ =
        std::make_unique<dialogs::ScopedTranslator>([](std::wstring_view key) { return Translator::Translate(key); });
    dialogControls_ = std::make_unique<dialogs::ScopedHostedControlFactory>(&host::MakeHostedControlWidget);
    ink::SetInkTextTranslator([](const std::wstring& key) { return Translator::Translate(key); });
    Step(L"Language " + language_);
    // Shown until the first document is on screen; a program started by a client shows none.
    SplashWindow splash;
    if (!automation_ && splash.Show())
        Step(L"Splash shown");

    if (automation_) {
        if (FAILED(ProgramClasses().RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE)))
            return false;
        classObjectsRegistered_ = true;
        Step(L"Class objects registered");
    }
    // classObject_ is the counted reference that the application keeps. central_ is a plain
    // pointer, so it has to be cleared before this reference is given up, as ExitInstance does.
    if (FAILED(ProgramClasses().GetClassObject(CLSID_RuxGanttDisplayApplication, IID_IUnknown,
                                               reinterpret_cast<void**>(&classObject_))))
        return false;
    central_ = RuxGanttDisplayApplication::Instance();
    if (!central_)
        return false;
    // The host is set before the adapters load, so the central object can already reach the
    // application through IShellHost.
    central_->SetHost(this);
    Step(L"Central object");
    if (FAILED(central_->LoadAdapters()))
        return false;
    Step(L"Adapters loaded");
    if (automation_) {
        Step(L"Waiting for clients");
        return true;
    }
    if (!CreateMainFrame())
        return false;
    frame_->Show(true);
    // The window is on the screen, painted, before the first document is read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Step(L"Main window shown");
    {
        // The document's sheets come and go as it is read, under the progress box that alone takes input:
        // the menu bar shows the result once.
        const frame::MainFrame::MenuBarHold menuBarHold(frame_->Window());
        OpenFirstDocument(commandLine.fileName);
    }
    // What was prepared for a document that was not read goes back.
    memory::ReleasePreparedRegion();
    splash.DestroyWindow();
    Step(L"Splash closed");
    if (!commandLine.recoverInstance.empty()) {
        // Started by another instance's recovery: it has offered the copies already.
        Step(L"Recover " + commandLine.recoverInstance);
        AutoSaveRecovery::OpenCopy(*central_, *autoSave_, commandLine.recoverInstance);
        return true;
    }
    OfferRecoveryOrStartScreen(!commandLine.fileName.empty());
    return true;
}

// Ask returns one flag per entry, and Apply is given these flags in the same order. The result
// tells whether there were copies to offer, not whether one was opened; true also keeps the start
// dialog away.
bool GanttApplication::RunRecovery(bool commandLineDocument)
{
    AutoSaveRecovery recovery(*autoSave_);
    if (recovery.Entries().empty())
        return false;
    Step(L"Recovery");
    const std::vector<bool> open = AutoSaveDialog::Ask(frame_ ? frame_->Handle() : nullptr, recovery.Entries());
    recovery.Apply(*central_, open, commandLineDocument);
    return true;
}

void GanttApplication::OfferRecoveryOrStartScreen(bool commandLineDocument)
{
    if (RunRecovery(commandLineDocument))
        return;
    if (!commandLineDocument)
        ShowStartScreen();
}

void GanttApplication::ShowStartScreen()
{
    DWORD dontShow = 0;
    SettingsStore::ReadSetting(L"DontShowStartScreen", dontShow);
    if (dontShow != 0)
        return;
    Step(L"Start dialog");
    StartDialog dialog(ProgramFolder(), language_, frame_ ? frame_->Handle() : nullptr);
    // The check box is stored on OK alone, so leaving the dialog another way keeps the earlier
    // choice.
    if (dialog.DoModal(frame_ ? &frame_->Window() : nullptr) == IDOK)
        SettingsStore::WriteSetting(L"DontShowStartScreen", DWORD(dialog.Suppress()));
}

void GanttApplication::OnHelpUserGuide()
{
    const std::filesystem::path folder = ProgramFolder();
    const UrlMap urls(folder, language_);
    if (!frame_) {
        OpenAddress(nullptr, UserGuideAddress(urls, folder), folder);
        return;
    }
    // Without a program that opens the guide, the help pane shows the same pages.
    if (!OpenAddressQuietly(frame_->Handle(), UserGuideAddress(urls, folder), folder))
        frame_->ShowHelpPage(LocalHelpPath(urls, folder));
}

void GanttApplication::OpenFirstDocument(const std::wstring& fileName)
{
    if (!fileName.empty()) {
        Step(L"Open " + fileName);
        if (SUCCEEDED(central_->OpenFile(fileName))) {
            // The old-version check is off just while the opening is announced. It must be
            // switched back on afterwards, since the setting stays with the central object for
            // later documents.
            central_->SetCheckOldVersion(false);
            central_->NotifyFileOpened(fileName);
            central_->SetCheckOldVersion(true);
        }
        // A failed open has made the default document already.
        return;
    }
    // CreateMainFrame has already made the default document, before this point and without these
    // notices. Here it is announced as an empty close followed by a new document.
    central_->NotifyFileClosed(L"");
    central_->NotifyNewDocument();
}

// Builds the frame into a local pointer and stores it in frame_ once Create succeeds, so Frame()
// does not hand out a half-built window. The window is not shown here; that is left to the caller.
bool GanttApplication::CreateMainFrame()
{
    GanttMainFrame::Services services;
    // These callbacks capture the application, and the frame also keeps a reference to placement_,
    // so the frame must be destroyed before the application's members are.
    services.applicationCommand = [this](UINT id) { return ApplicationCommand(id); };
    services.recentFiles = [this] { return recent_.Files(); };
    services.languageName = [this] { return language_; };
    services.storeLanguage = [this](const std::wstring& language) { StoreLanguage(language); };
    auto frame =
        std::make_unique<GanttMainFrame>(std::make_unique<CentralDocumentSite>(*central_), services, placement_);
    if (!frame->Create(standalone_))
        return false;
    frame_ = std::move(frame);
    // The add-ins add their commands and sheets one by one: the menu bar shows them once, before the window does.
    const frame::MainFrame::MenuBarHold menuBarHold(frame_->Window());
    Step(L"Main frame");
    // The central object gets the chart before the add-ins load, so they find it in place. The
    // action handler follows after them; until then the frame routes no command of the fixed
    // table.
    central_->SetChartControl(frame_->ChartControl());
    if (IGanttChartControl* chart = frame_->ChartControl())
        chart->SetPenMode(central_->PenMode() ? VARIANT_TRUE : VARIANT_FALSE);
    central_->LoadAddins();
    Step(L"Add-ins loaded");
    frame_->SetActionHandler(static_cast<IActionHandler*>(central_));
    central_->OnFileNewDefault();
    Step(L"Default document");
    // The task panes follow the document from now on.
    pane::TaskPanesController::Instance().Bind(static_cast<IDocumentData*>(central_), frame_->ChartControl());
    frame_->RefreshCalendarCombo();
    frame_->SyncZoomCombo();
    return true;
}

IShellFrame* GanttApplication::EnsureMainFrame()
{
    // Set even when the frame exists already: from now on the program counts as used by a person,
    // and LastClientGone no longer ends it.
    userControl_ = true;
    if (frame_)
        return frame_.get();
    SplashWindow splash;
    splash.Show();
    return CreateMainFrame() ? frame_.get() : nullptr;
}

IShellFrame* GanttApplication::Frame()
{
    return frame_.get();
}

// Runs in two stages. Up to the question in Shutdown nothing is torn down and the user can still
// cancel; after it exiting_ is set, which turns a second Exit into a no-op. A Shutdown that fails
// does not count as a cancel, so the exit goes on.
void GanttApplication::OnAppExit()
{
    if (exiting_ || !central_)
        return;
    if (IGanttAdapter* adapter = central_->CurrentAdapter())
        adapter->SaveAttributes();
    BOOL goOn = TRUE;
    if (SUCCEEDED(central_->Shutdown(FALSE, &goOn)) && !goOn) {
        Step(L"Exit cancelled");
        return;
    }
    exiting_ = true;
    Step(L"Shut down");
    if (frame_) {
        // Destroying the frame destroys the view, the chart control and the
        // model. The exit runs inside one of the frame's commands, so the
        // frame goes once that command has returned.
        pane::TaskPanesController::Instance().Unbind();
        // The central object lets go of the chart control while the control still exists; the
        // queued reset below destroys it together with the frame.
        central_->SetChartControl(nullptr);
        frame_->Show(false);
        closingFrame_ = std::move(frame_);
        // The call is tied to lifetime_, so it is dropped if the application object goes first.
        // Should the loop end before it runs, ExitInstance destroys the closing frame itself.
        QMetaObject::invokeMethod(
            &lifetime_, [this] { closingFrame_.reset(); }, Qt::QueuedConnection);
    }
    if (translator_) {
        // The dialog hook calls the translator and therefore goes first.
        dialogTexts_.reset();
        ReleaseTranslator(translator_);
        translator_.reset();
    }
    PostQuit();
}

bool GanttApplication::SaveAllModified()
{
    return central_ == nullptr || central_->QuerySaveModified();
}

int GanttApplication::ExitInstance()
{
    pane::TaskPanesController::Instance().Unbind();
    // The frame's destructor writes its last state to placement_, including whether it was
    // maximized, so it has to run before the placement is saved.
    closingFrame_.reset();
    SaveWindowPlacement();
    // The recent-file list was written, merged, at each change: writing this
    // instance's copy now would drop what other instances added since.
    if (classObjectsRegistered_) {
        // Revoked first, so no new client is handed a class object while the central object is
        // being let go.
        ProgramClasses().RevokeClassObjects();
        classObjectsRegistered_ = false;
    }
    if (central_)
        central_->SetHost(nullptr);
    central_ = nullptr;
    classObject_.Release();
    ProgramClasses().ReleaseClassObjects();
    Step(L"Exit");
    return 0;
}

void GanttApplication::PostQuit()
{
    // The flag is kept as well as the quit request, so that a quit asked for without a running Qt
    // application can still be seen through QuitPosted.
    quitPosted_ = true;
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

void GanttApplication::LastClientGone()
{
    if (!userControl_)
        PostQuit();
}

// Returns true for an id that was dealt with here. The frame calls this last, after its own
// entries, so an id it knows itself does not arrive.
bool GanttApplication::ApplicationCommand(UINT id)
{
    switch (id) {
    case kAppExit: OnAppExit(); return true;
    case kAppAbout: AboutDialog(ProgramVersionText()).DoModal(frame_ ? &frame_->Window() : nullptr); return true;
    case kHelpUserGuide: OnHelpUserGuide(); return true;
    case kCheckForUpdates: CheckForUpdates(); return true;
    default:
        if (InRange(id, kRecentFileFirst, kRecentFileLast))
            return OpenRecentFile(id - kRecentFileFirst);
        return false;
    }
}

void GanttApplication::CheckForUpdates()
{
    // The updater is a program of its own beside this one; without it the user is told so.
    const std::string updater = (ProgramFolder() / "RuxGanttPro2Update").string();
    // The quotes keep a program folder with spaces in one piece. WinExec reports success with a
    // value above 31; lower values are errors.
    const std::string command = "\"" + updater + "\" /TEST=2";
    if (WinExec(command.c_str(), SW_HIDE) > 31)
        return;
    if (central_)
        central_->ShowMessage(Translator::Translate(L"sUpdaterMissing"), MB_OK | MB_ICONINFORMATION);
}

bool GanttApplication::OpenRecentFile(size_t index)
{
    if (index >= recent_.Files().size() || !central_)
        return false;
    // A copy, because Remove below changes the list that holds the original.
    const std::wstring name = recent_.Files()[index];
    const HRESULT opened = central_->OpenFile(name);
    // A cancelled read says nothing about the file: it stays in the list.
    if (opened == kLoadCancelled)
        return true;
    if (FAILED(opened)) {
        // A file that cannot be opened leaves the list, and the menu is rebuilt at once so its
        // numbers match the list again. The command still counts as handled.
        recent_.Remove(name);
        if (frame_)
            frame_->RebuildRecentFiles();
        return true;
    }
    central_->SetCheckOldVersion(false);
    central_->NotifyFileOpened(name);
    central_->SetCheckOldVersion(true);
    return true;
}

void GanttApplication::AddRecentFile(const std::wstring& path)
{
    recent_.Add(path);
    if (frame_)
        frame_->RebuildRecentFiles();
}

void GanttApplication::StoreLanguage(const std::wstring& language)
{
    SettingsStore::WriteSettingString(L"Language", language);
    // The check mark in the language menu follows language_ at once. The translator is not
    // reloaded here, so texts already on the screen stay as they are and a message is shown.
    language_ = language;
    if (central_)
        central_->ShowMessage(Translator::Translate(L"sExitLanguage"), MB_OK | MB_ICONWARNING);
}

void GanttApplication::LoadWindowPlacement()
{
    placement_ = WindowPlacement{};
    SettingsStore::ReadSetting(L"MainWndLeft", placement_.left);
    SettingsStore::ReadSetting(L"MainWndTop", placement_.top);
    SettingsStore::ReadSetting(L"MainWndWidth", placement_.width);
    SettingsStore::ReadSetting(L"MainWndHeight", placement_.height);
    SettingsStore::ReadSetting(L"MainWndMaximized", placement_.maximized);
}

void GanttApplication::SaveWindowPlacement()
{
    // An automation run that no user took over, and whose left edge still holds INT32_MIN, has no
    // window position to store. Writing it would overwrite the user's last placement.
    if (automation_ && !userControl_ && placement_.left == INT32_MIN)
        return;
    // The five values are one placement: one write of the settings.
    registry::RegistryWriteBatch batch;
    // The cast keeps the 32 bits of a negative coordinate: -200, a window partly off the left
    // edge, is stored as 0xFFFFFF38.
    SettingsStore::WriteSetting(L"MainWndLeft", static_cast<DWORD>(placement_.left));
    SettingsStore::WriteSetting(L"MainWndTop", static_cast<DWORD>(placement_.top));
    SettingsStore::WriteSetting(L"MainWndWidth", static_cast<DWORD>(placement_.width));
    SettingsStore::WriteSetting(L"MainWndHeight", static_cast<DWORD>(placement_.height));
    SettingsStore::WriteSetting(L"MainWndMaximized", static_cast<DWORD>(placement_.maximized));
}

} // namespace rux::shell
