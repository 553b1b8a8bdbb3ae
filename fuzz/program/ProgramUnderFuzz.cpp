#include "fuzz/program/ProgramUnderFuzz.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "common/settings/SettingsStore.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/zip/ZipWriter.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include <unistd.h>

using rux::shell::GanttApplication;
using rux::shell::kFileClose;
using rux::shell::kFileOpen;
namespace SettingsStore = rux::common::SettingsStore;

// The leak check reads the thread-local blocks of loaded modules through a
// hook that misreads the C library's newer layout; those blocks stay out of it.
// An allocation keeps only the frame that made it: the quick unwinder reads on
// through the system's libraries, built without frame pointers, and stores
// garbage frames that differ every time, so the store of allocation stacks grew
// by about half a megabyte per input. To see whole stacks for one finding, run
// it again with ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0:malloc_context_size=1";
}

// The font configuration library keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace rux::fuzzing {

namespace {

ProgramUnderFuzz* g_program = nullptr;

// In memory where the system has a folder for that: every input is written and listed.
std::filesystem::path ScratchRoot()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

void SetVariable(const char* name, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ::setenv(name, folder.c_str(), 1);
}

[[noreturn]] void Fail(const std::string& text)
{
    std::fprintf(stderr, "==program fuzz== %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

// The fuzzer reads its corpus folders and writes its findings after the working folder became
// the current one: the paths it was given are made absolute first.
void AbsoluteArguments(int argc, char** argv)
{
    static std::vector<std::string> kept;
    kept.reserve(std::size_t(argc) * 2);
    const std::string pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        std::size_t valueAt = 0;
        if (argument.starts_with("-")) {
            valueAt = std::string::npos;
            for (const std::string& flag : pathFlags)
                if (argument.starts_with(flag))
                    valueAt = flag.size();
        }
        if (valueAt == std::string::npos || valueAt == argument.size())
            continue;
        const std::string value = argument.substr(valueAt);
        std::string absolute = std::filesystem::absolute(value).lexically_normal().string();
        if (value.ends_with("/") && !absolute.ends_with("/"))
            absolute += "/";
        kept.push_back(argument.substr(0, valueAt) + absolute);
        argv[index] = kept.back().data();
    }
}

// libFuzzer's default schedule weighs every input by its rarest features; with
// the whole program's hundred thousand features that bookkeeping took two thirds
// of each run and its tables grew with every input kept. The plain schedule is
// used unless the command line names one.
void DefaultFlags(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    static std::string plainSchedule = "-entropic=0";
    arguments.assign(*argv, *argv + *argc);
    for (char* argument : arguments)
        if (std::string_view(argument).starts_with("-entropic="))
            return;
    arguments.insert(arguments.begin() + 1, plainSchedule.data());
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
}

} // namespace

int CarefulUser::ShowMessageBox(const win::MessageBoxRequest& request)
{
    switch (request.type & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    default: return IDCANCEL;
    }
}

win::FileDialogAnswer CarefulUser::ShowFileDialog(const win::FileDialogRequest& request)
{
    ++fileDialogs;
    win::FileDialogAnswer answer;
    if (request.save || filesToOpen.empty())
        return answer;
    answer.accepted = true;
    answer.path = filesToOpen.front();
    filesToOpen.pop_front();
    const std::wstring pattern = L"*" + std::filesystem::path(answer.path).extension().wstring();
    for (std::size_t row = 0; row < request.filters.size(); ++row)
        if (request.filters[row].patterns.find(pattern) != std::wstring::npos)
            answer.filterIndex = int(row) + 1;
    return answer;
}

ProgramUnderFuzz& ProgramUnderFuzz::Start(int* argc, char*** argv)
{
    if (g_program == nullptr)
        g_program = new ProgramUnderFuzz(argc, argv);
    return *g_program;
}

ProgramUnderFuzz& ProgramUnderFuzz::Instance()
{
    if (g_program == nullptr)
        Fail("the program was not started");
    return *g_program;
}

ProgramUnderFuzz::ProgramUnderFuzz(int* argc, char*** argv)
{
    MakeFolders();
    DefaultFlags(argc, argv);
    AbsoluteArguments(*argc, *argv);
    // Relative paths a document names land in the watched working folder.
    std::filesystem::current_path(work_);
    // The application lives to the end of the process, as the windows' widgets need it.
    new QApplication(*argc, *argv);
    QApplication::setQuitOnLastWindowClosed(false);
    StartProgram();
    std::atexit([] { g_program->Stop(); });
    WarmUp();
}

void ProgramUnderFuzz::WarmUp()
{
    // The first document opened sets up what every later one reuses (sheets, fonts), which
    // takes seconds: that is paid here, not by the first input within its time limit.
    constexpr std::string_view kDocument = "<?xml version=\"1.0\"?>\n"
                                           "<project name=\"Warm-up\"><tasks>"
                                           "<task id=\"1\" name=\"Task\" start=\"13/4/2007\"/>"
                                           "</tasks></project>\n";
    const std::filesystem::path file =
        WriteUserFile("warm-up.xml", {reinterpret_cast<const std::uint8_t*>(kDocument.data()), kDocument.size()});
    OpenAndClose(file, "opening the warm-up document");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void ProgramUnderFuzz::Stop()
{
    if (application_ && application_->MainFrame())
        application_->OnAppExit();
    if (application_)
        application_->ExitInstance();
    application_.reset();
    dialogs_.reset();
    modals_.reset();
    std::error_code ignored;
    std::filesystem::current_path(root_.parent_path(), ignored);
    std::filesystem::remove_all(root_, ignored);
}

void ProgramUnderFuzz::MakeFolders()
{
    root_ = ScratchRoot() / ("rux-fuzz-program-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    home_ = root_ / "home";
    work_ = root_ / "work";
    SetVariable("HOME", home_);
    SetVariable("XDG_CONFIG_HOME", home_ / ".config");
    SetVariable("XDG_DATA_HOME", home_ / ".local/share");
    SetVariable("XDG_STATE_HOME", home_ / ".local/state");
    SetVariable("XDG_DOCUMENTS_DIR", home_ / "Documents");
    SetVariable("XDG_PICTURES_DIR", home_ / "Pictures");
    SetVariable("XDG_RUNTIME_DIR", root_ / "runtime");
    SetVariable("TMPDIR", root_ / "tmp");
    std::filesystem::create_directories(work_);
    // The registry in its place below the user's settings folder, as an install has it.
    ::unsetenv("RUX_REGISTRY_DIR");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // What the program keeps of its own below the home folder; everything else is the user's.
    const std::filesystem::path company = "Kestrelway";
    const std::filesystem::path localData = home_ / ".local/share" / company / "RuxGanttPro2";
    traceLog_ = home_ / ".local/state" / company / "RuxGanttPro2.log";
    attachments_ = localData / "Attachments";
    watch_ = std::make_unique<WriteWatch>(root_);
    watch_->Allow(home_ / ".config" / company / "Registry"); // the registry's hive files
    watch_->Allow(localData / "AutoSave");                   // the autosaved copies
    watch_->Allow(attachments_);                             // the open document's attachments, restored
    watch_->Allow(traceLog_);                                // the trace log
    watch_->Allow(root_ / "runtime");                        // the lock files of named mutexes
    // What registering the program writes for the desktop: its entry and icon, the thumbnailer, the MIME type.
    for (const char* desktop : {"applications", "icons", "mime", "thumbnailers"})
        watch_->Allow(home_ / ".local/share" / desktop);
}

void ProgramUnderFuzz::StartProgram()
{
    if (FAILED(shell::RegisterProgram()))
        Fail("registering the program and the modules beside it failed");
    // The start dialog would wait for a user.
    SettingsStore::WriteSetting(L"DontShowStartScreen", 1);
    // Any dialog of the program's own cancelled at once, as the careful user does; a real
    // modal loop would wait for a user no one is.
    modals_ = std::make_unique<dialogs::ScopedModalRunner>([](QWidget& window) {
        if (dialogs::Dialog* dialog = dialogs::DialogOf(&window))
            dialog->PressEscape();
        else
            window.close();
    });
    dialogs_ = std::make_unique<win::ScopedDialogProvider>(user_);
    application_ = std::make_unique<GanttApplication>();
    if (!application_->InitInstance({}) || application_->Central() == nullptr || Chart() == nullptr)
        Fail("the program did not start");
    QApplication::processEvents();
    if (Central().Adapters().empty())
        Fail("no document adapter was loaded");
}

bool ProgramUnderFuzz::Execute(UINT command)
{
    shell::GanttMainFrame* frame = application_->MainFrame();
    return frame != nullptr && frame->Window().ExecuteCommand(command);
}

std::filesystem::path ProgramUnderFuzz::WriteUserFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                                      bool asDocumentXml)
{
    const std::filesystem::path file = work_ / name;
    if (!asDocumentXml) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
    zip::ZipWriter package;
    if (!package.Create(file) || !package.AddEntry("Document.xml", bytes) || !package.Commit())
        Fail("writing the package failed: " + package.ErrorText());
    return file;
}

void ProgramUnderFuzz::OpenAndClose(const std::filesystem::path& file, const char* what)
{
    BeginInput();
    OpenThroughFileMenu(file);
    CloseDocument();
    EndInput(what);
}

void ProgramUnderFuzz::OpenThroughFileMenu(const std::filesystem::path& file)
{
    user_.filesToOpen = {file.wstring()};
    const int asked = user_.fileDialogs;
    Execute(kFileOpen);
    if (user_.fileDialogs != asked + 1 || !user_.filesToOpen.empty())
        Fail("File > Open did not ask for the file");
}

void ProgramUnderFuzz::CloseDocument()
{
    Central().put_IsModified(VARIANT_FALSE);
    Execute(kFileClose);
}

ITaskTree& ProgramUnderFuzz::Tasks()
{
    tasks_.Release();
    if (FAILED(Central().get_TaskTree(&tasks_)) || !tasks_)
        Fail("the document has no task tree");
    return *tasks_;
}

void ProgramUnderFuzz::EmptyProject()
{
    Tasks().DeleteAllTasks();
    CComPtr<IResources> resources;
    if (SUCCEEDED(Chart()->get_Resources(&resources)) && resources)
        resources->DeleteAll();
    Chart()->ClearUndoRedo();
    Central().put_IsModified(VARIANT_FALSE);
}

void ProgramUnderFuzz::BeginInput()
{
    TrimOwnFiles();
    watch_->TakeSnapshot();
}

void ProgramUnderFuzz::EndInput(const char* what)
{
    // What the event loop would do next: posted events, and the objects left to be deleted.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<std::string> writes = watch_->UnwantedWrites();
    if (writes.empty())
        return;
    std::string text = std::string(what) + " wrote files no one chose:";
    for (const std::string& write : writes)
        text += "\n  " + write;
    Fail(text);
}

void ProgramUnderFuzz::TrimOwnFiles()
{
    // Between inputs the trace log and the restored attachments would only grow.
    std::error_code ignored;
    if (std::filesystem::file_size(traceLog_, ignored) > (1u << 20))
        std::filesystem::resize_file(traceLog_, 0, ignored);
    std::vector<std::filesystem::path> restored;
    for (const auto& entry : std::filesystem::directory_iterator(attachments_, ignored))
        restored.push_back(entry.path());
    for (const std::filesystem::path& path : restored)
        std::filesystem::remove_all(path, ignored);
}

} // namespace rux::fuzzing
