// Saves pictures of the program as a user sees it: recovery.png (the copy of
// a crashed instance offered at start), start-dialog.png, main-window.png,
// menu.png, docked-pane.png, addin-pane.png (when the pane add-in's module was
// built), undo-list.png, help-browser.png, properties-dialog.png,
// header-footer-dialog.png, addins-dialog.png, attachments-dialog.png,
// task-info-pane.png, start-date-dialog.png, print-parameters.png,
// print-scale.png, sheet-preview.png, page-setup.png, export-image.png,
// export-book.png, saveas-xml-dialog.png, reopened-resources.png,
// parameters-main.png, parameters-fonts.png, parameters-calendar.png,
// week-template.png, resource-pool.png, template-bar.png, export-template.png,
// project-view.png, project-view-completion.png, project-view-collapsed.png,
// project-view-menu.png, project-view-drag.png, map-v5-toolbar.png, sync-options.png,
// project-program.png, mm6-progress.png, mm6-open.png, map-window-after-save.png,
// host-mode.png and save-prompt.png in the folder given.

#include "tools/pictures/Pictures.h"
#include "tools/shellshots/AttachmentShots.h"
#include "tools/shellshots/CalendarShots.h"
#include "tools/shellshots/DialogShots.h"
#include "tools/shellshots/ExcelShots.h"
#include "tools/shellshots/ExportShots.h"
#include "tools/shellshots/FileShots.h"
#include "tools/shellshots/HostModeShots.h"
#include "tools/shellshots/MapShots.h"
#include "tools/shellshots/MapWindowShots.h"
#include "tools/shellshots/Mm5AddinShots.h"
#include "tools/shellshots/Mm6Shots.h"
#include "tools/shellshots/NoteShots.h"
#include "tools/shellshots/NotesInkShots.h"
#include "tools/shellshots/ParametersShots.h"
#include "tools/shellshots/PrintShots.h"
#include "tools/shellshots/ProjectEditShots.h"
#include "tools/shellshots/ProjectProgramShots.h"
#include "tools/shellshots/SheetAddinShots.h"
#include "tools/shellshots/TaskPaneShots.h"
#include "tools/shellshots/TaskSheetShots.h"
#include "tools/shellshots/TaskscopeCommandShots.h"
#include "tools/shellshots/TaskscopeShots.h"
#include "tools/shellshots/TemplateShots.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/UndoRedoButton.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/registry/Registry.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/services/PlatformNotices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rux::shell;

// Message boxes are shown over the main window, pictured, and answered No.
class PicturedMessages : public rux::win::IDialogProvider {
public:
    // Keeps a reference to the caller's pointer, not a copy: the object is made while the pointer
    // is still null and sees the main window once it is assigned.
    PicturedMessages(QDir folder, QWidget*& window) : folder_(std::move(folder)), window_(window) {}
    // Tells whether the latest message box was pictured; it stays false when no box was asked for,
    // which is how main notices a missing save prompt.
    bool saved = false;

    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        // This box is only a picture of the request: it is never run modally, and its buttons do
        // not decide the answer returned below.
        QMessageBox box(QMessageBox::Question, QString::fromStdWString(request.caption),
                        QString::fromStdWString(request.text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        window_);
        box.show();
        Settle();
        // Centred only after it is shown and settled, when the box has its final size.
        box.move(window_->geometry().center() - box.rect().center());
        saved = window_ && Save(Shot(*window_, {&box}), folder_, "save-prompt.png");
        return IDNO;
    }
    // No file dialog appears during the run; each request gets a default-constructed answer at
    // once.
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }

private:
    QDir folder_;
    QWidget*& window_;
};

// False when the module does not load, lacks the export or its registration fails. The module
// stays loaded afterwards.
bool RegisterModule(const char* path)
{
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto function = module ? reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer")) : nullptr;
    return function && SUCCEEDED(function());
}

#ifdef RUX_PANE_ADDIN_MODULE
// Lists the add-in for the user, to be connected at start-up.
void ListAddin(const wchar_t* progId)
{
    // Goes to the current user's hive, so the caller must have redirected the registry first. A
    // key that cannot be opened is passed over silently, and the add-in is then not listed.
    HKEY key = nullptr;
    const std::wstring path = std::wstring(L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\") + progId;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD load = 1;
    RegSetValueExW(key, L"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&load), sizeof(load));
    RegCloseKey(key);
}

// The first pane an add-in made, opened and docked; false when there is none.
bool ActivateAddinPane(IApplication& application)
{
    // Only the first custom pane counts: if its activation fails, the result is false without
    // trying a later one.
    CComPtr<IPanes> panes;
    LONG count = 0;
    if (FAILED(application.get_Panes(&panes)) || FAILED(panes->get_Count(&count)))
        return false;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IPane> pane;
        RuxPaneType type{};
        if (SUCCEEDED(panes->Item(index, &pane)) && SUCCEEDED(pane->get_Type(&type)) && type == ptCustom)
            return SUCCEEDED(pane->Activate());
    }
    return false;
}
#endif

// Fills an empty document with three groups of two tasks and links some of them. Rows name their
// parent by index into the same table, so a parent has to stand before its children.
void BuildSample(IDocumentData& document)
{
    CComPtr<ITaskTree> tree;
    document.get_TaskTree(&tree);
    const DATE monday = 46076;
    struct Row {
        int parent;
        const wchar_t* name;
        int start;
        int days;
    };
    // Start is an offset in days from the Monday and days counts both ends. "Floor plan" with 3
    // and 4 runs from 46079 to 46082, since 46076 + 3 + 4 - 1 = 46082.
    const Row rows[] = {
        {-1, L"Planning", 0, 0},    {0, L"Survey the new site", 0, 3}, {0, L"Floor plan", 3, 4},
        {-1, L"Preparation", 0, 0}, {3, L"Order furniture", 8, 5},     {3, L"Network cabling", 8, 8},
        {-1, L"Move", 0, 0},        {6, L"Moving day", 17, 2},         {6, L"Unpack and set up", 19, 3}};
    // Maps a row's index to the id the tree gave its task; both the parent lookup and the links
    // below depend on it growing by one per row.
    std::vector<LONG> ids;
    for (const Row& row : rows) {
        CComPtr<ITask> task;
        tree->AddTask(row.parent < 0 ? 0 : ids[static_cast<size_t>(row.parent)], -1, CComBSTR(row.name), &task);
        LONG id = 0;
        task->get_ID(&id);
        ids.push_back(id);
        // Groups get no dates of their own here; only the rows with a parent are scheduled.
        if (row.parent >= 0) {
            task->put_StartDate(monday + row.start);
            task->put_EndDate(monday + row.start + row.days - 1);
        }
    }
    // Indexes are rows of the table: survey, floor plan, furniture, moving day and unpacking form
    // one chain. Network cabling, row 5, is left unlinked.
    tree->DependencyLink(ids[1], ids[2], dtFinishToStart);
    tree->DependencyLink(ids[2], ids[4], dtFinishToStart);
    tree->DependencyLink(ids[4], ids[7], dtFinishToStart);
    tree->DependencyLink(ids[7], ids[8], dtFinishToStart);
}

// The record a crashed instance leaves of its autosave copy, so that start-up offers it.
void RecordCrashedCopy()
{
    const std::wstring key = AutoSaveService::KeyNameFor(L"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    const std::wstring name = L"Office move";
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminating null: the 11 characters of the name are
    // stored as 12.
    RegSetValueExW(opened, L"FileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

// Pictures the recovery list once start-up shows it, then discards the copy and confirms.
void PictureRecovery(const QDir& folder, bool& saved, const bool& starting)
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!starting)
        return;
    // The dialog is not up yet: look again in 50 milliseconds.
    if (dialog == nullptr) {
        QTimer::singleShot(50, [&folder, &saved, &starting] { PictureRecovery(folder, saved, starting); });
        return;
    }
    dialog->resize(560, 300);
    saved = Save(Shot(*dialog), folder, "recovery.png");
    // Every row's choice is moved to its second entry before the dialog is accepted, so the
    // made-up copy is not opened.
    for (QComboBox* choice : dialog->findChildren<QComboBox*>())
        choice->setCurrentIndex(1);
    if (auto* box = qobject_cast<QDialog*>(dialog))
        box->accept();
}

} // namespace

// Prepares a private environment, starts the real application in it and then walks through the
// pictures in a fixed order, each step working on the document and window the earlier ones left.
// Returns 2 for wrong usage, 1 when start-up or a picture failed and 0 otherwise.
int main(int argc, char** argv)
{
    const char* saveDir = nullptr;
    std::vector<const char*> modules;
    std::wstring document;
    std::wstring sampleFile;
    // An option takes the argument after it. Anything else is the document to open, and a later
    // one replaces an earlier one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--save-dir") == 0 && i + 1 < argc)
            saveDir = argv[++i];
        else if (std::strcmp(argv[i], "--save-sample") == 0 && i + 1 < argc)
            sampleFile = QString::fromLocal8Bit(argv[++i]).toStdWString();
        else if (std::strcmp(argv[i], "--register") == 0 && i + 1 < argc)
            modules.push_back(argv[++i]);
        else
            document = QString::fromLocal8Bit(argv[i]).toStdWString();
    }
    if (saveDir == nullptr) {
        std::fprintf(stderr, "usage: ruxgantt_shots --save-dir <folder> [--register <module.so>]... [--save-sample "
                             "<file>] [document]\n");
        return 2;
    }
    rux::win::FilterUnsupportedCallNotices();
    // A registry of the pictures' own, so nothing registered here reaches the user's program. The folder is
    // made absolute here: the program reads a relative path it is given against the document's folder.
    QDir().mkpath(QString::fromLocal8Bit(saveDir));
    const QDir folder(QDir(QString::fromLocal8Bit(saveDir)).absolutePath());
    const std::string registry = folder.filePath(QStringLiteral(".registry")).toStdString();
    QDir().mkpath(QString::fromStdString(registry));
    // Has to be set before the first registration below, or the keys would go to the user's own
    // registry; the last argument replaces a value already in the environment.
    setenv("RUX_REGISTRY_DIR", registry.c_str(), 1);
    // The same for the desktop files registering writes (desktop entry, thumbnailer, MIME type).
    const std::string data = folder.filePath(QStringLiteral(".data")).toStdString();
    QDir().mkpath(QString::fromStdString(data));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    QApplication qt(argc, argv);
    if (FAILED(RegisterProgram()))
        return 1;
    ServeProjectProgram();
#ifdef RUX_PANE_ADDIN_MODULE
    // The add-in built with this tool joins the modules from the command line, so the loop below
    // registers it as well.
    modules.push_back(RUX_PANE_ADDIN_MODULE);
    ListAddin(L"RuxShellTest.PaneAddin");
#endif
    for (const char* module : modules)
        if (!RegisterModule(module)) {
            std::fprintf(stderr, "ruxgantt_shots: cannot register %s\n", module);
            return 1;
        }

    // Null until the main frame exists; messages follows this variable by reference.
    QWidget* window = nullptr;
    PicturedMessages messages(folder, window);
    rux::win::ScopedDialogProvider scoped(messages);
    // Written before InitInstance, which is what looks for copies to recover.
    RecordCrashedCopy();
    bool recoverySaved = false;
    bool starting = true;
    // Queued now but run only once an event loop turns, which happens inside InitInstance.
    QTimer::singleShot(0, [&] { PictureRecovery(folder, recoverySaved, starting); });
    GanttApplication application;
    CommandLine line;
    line.fileName = document;
    bool startShown = false;
    {
        // The start dialog of an interactive start, pictured and closed with Escape.
        bool pictured = false;
        // Takes the place of the modal loop until the end of this block, so the dialog is pictured
        // and dismissed without a user. Dialogs opened later are not caught by it.
        rux::dialogs::ScopedModalRunner runner([&](QWidget& dialog) {
            dialog.show();
            pictured = true;
            startShown = Save(Shot(dialog), folder, "start-dialog.png");
            if (rux::dialogs::Dialog* start = rux::dialogs::DialogOf(&dialog))
                start->PressEscape();
        });
        if (!application.InitInstance(line) || !application.MainFrame())
            return 1;
        // Stops a recovery poll that is still waiting, which would otherwise picture and accept
        // some later modal dialog.
        starting = false;
        // A start on a document shows no start dialog: it is asked for here.
        if (!pictured)
            application.ShowStartScreen();
    }
    GanttMainFrame& frame = *application.MainFrame();
    // From here on the message provider has a window to show its boxes over.
    window = &frame.Window();
    frame.Window().resize(1280, 760);
    // The sample is built only when no document was named, so --save-sample has no effect together
    // with one. A failed save is printed and does not end the run.
    if (document.empty()) {
        BuildSample(*application.Central());
        application.Central()->AdjustTimeRange();
        if (!sampleFile.empty() && FAILED(application.Central()->SaveAs(CComBSTR(sampleFile.c_str()))))
            std::fprintf(stderr, "ruxgantt_shots: the sample could not be saved\n");
        application.Central()->put_IsModified(VARIANT_TRUE);
    }
    // From here the newest result stands to the left of ok, so each step runs even after an
    // earlier failure and one failure is enough to make the final result false.
    bool ok = Save(Shot(frame.Window()), folder, "main-window.png") && recoverySaved && startShown;

    QAction* task = frame.Window().menuBar()->actions().value(2);
    // Activating the third menu's action opens its menu, which is then drawn together with the
    // window.
    frame.Window().menuBar()->setActiveAction(task);
    Settle();
    QMenu* popup = task ? task->menu() : nullptr;
    ok = Save(Shot(frame.Window(), {popup}), folder, "menu.png") && ok;
    if (popup)
        popup->close();
    ok = SaveHostModeShot(application, folder) && ok;

    // Turning auto-hide off docks both panes for one picture; it is turned on again so the
    // following pictures have the full width.
    frame.Window().Panes().SetAutoHide(kTaskInfoPane, false);
    frame.Window().Panes().SetAutoHide(kTaskNotePane, false);
    ok = Save(Shot(frame.Window()), folder, "docked-pane.png") && ok;
    frame.Window().Panes().SetAutoHide(kTaskInfoPane, true);
    frame.Window().Panes().SetAutoHide(kTaskNotePane, true);
    ok = SaveTaskPaneShots(application, folder) && ok;
    ok = SaveNoteShots(application, folder) && ok;
    ok = SaveTaskscopeShots(application, folder) && ok;
    ok = SaveTaskscopeCommandShots(application, folder) && ok;

#ifdef RUX_PANE_ADDIN_MODULE
    ok = ActivateAddinPane(*application.Central()) && Save(Shot(frame.Window()), folder, "addin-pane.png") && ok;
#endif

    // The undo button's list after three new tasks, two of them picked.
    CComPtr<ITaskTree> tree;
    application.Central()->get_TaskTree(&tree);
    // Each added task leaves an entry for the undo list pictured next.
    for (const wchar_t* name : {L"Label the boxes", L"Book the lift", L"Return the keys"}) {
        CComPtr<ITask> task;
        if (tree)
            tree->AddTask(0, -1, CComBSTR(name), &task);
    }
    rux::frame::KitToolBar* bar = frame.Window().ToolBar(kStandardBar);
    if (auto* undo = bar ? qobject_cast<rux::frame::UndoRedoButton*>(bar->WidgetOf(kEditUndo)) : nullptr) {
        undo->DropDown()->popup(undo->mapToGlobal(QPoint(0, undo->height())));
        Settle();
        // The index counts from 0, so 1 marks the first two entries.
        undo->SelectUpTo(1);
        ok = Save(Shot(frame.Window(), {undo->DropDown()}), folder, "undo-list.png") && ok;
        undo->DropDown()->close();
    }

    // The help pane stays open through the project edit pictures and is hidden before the dialogs.
    frame.Window().Panes().ShowPane(kHelpPane, true);
    ok = Save(Shot(frame.Window()), folder, "help-browser.png") && ok;
    ok = SaveProjectEditShots(*application.Central(), frame.Window(), folder) && ok;
    frame.Window().Panes().ShowPane(kHelpPane, false);
    ok = SaveDialogShots(frame.Window(), folder) && ok;
    ok = SaveMm5AddinShots(folder) && ok;
    ok = SaveParametersShots(frame, folder) && ok;
    // The chart is asked for again before each use, not kept across steps that may change the
    // document. Without a chart the step is skipped and ok stays as it was.
    if (IGanttChartControl* chart = application.Central()->ChartControl())
        ok = SaveCalendarShots(frame.Window(), *chart, folder) && ok;
    if (IGanttChartControl* chart = application.Central()->ChartControl())
        ok = SaveExcelShots(*chart, frame.Window(), folder) && ok;
    // The name is that of a task BuildSample adds.
    ok = SaveTaskSheetShots(*application.Central(), L"Order furniture", folder) && ok;
    ok = tree && SaveAttachmentShots(frame.Window(), *tree, folder) && ok;
    ok = SaveTemplateShots(frame, folder) && ok;
    ok = SaveSheetAddinShots(frame, *application.Central(), folder) && ok;
    // The exports follow the reopened document: its resources fill the workbook.
    ok = SaveFileShots(application, folder) && ok;
    ok = SavePrintShots(*application.Central(), folder) && ok;
    if (IGanttChartControl* chart = application.Central()->ChartControl())
        ok = SaveExportShots(*chart, folder) && ok;
    ok = SaveNotesInkShots(application, folder) && ok;
    ok = SaveMapShots(frame, folder) && ok;
    ok = SaveMapWindowShot(*application.Central(), folder) && ok;
    ok = SaveProjectProgramShots(frame, folder) && ok;
    // The path is absolute because folder was made absolute at the start.
    ok = SaveMm6Shots(application, folder, folder.filePath(QStringLiteral("saved/Office move.xml")).toStdWString()) &&
         ok;

    // Marked as changed so that leaving asks whether to save; messages pictures that question and
    // answers No, which lets the exit go on without writing the document.
    application.Central()->put_IsModified(VARIANT_TRUE);
    frame.SendCommand(kAppExit);
    // Read only after the exit command, since the prompt appears while that command runs.
    ok = messages.saved && ok;
    application.ExitInstance();
    return ok ? 0 : 1;
}
