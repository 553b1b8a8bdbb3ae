/*
 * Builds, runs and tears down the main window: a Qt frame whose central widget wraps a
 * window-layer window, which in turn is the parent of the chart view. A menu choice sent as
 * WM_COMMAND and a close request from either layer both end in SendCommand, so exit takes one
 * path. Event filters turn window closing into that command, offer key presses to the chart, and
 * keep the caller's placement record current while the window moves. Create must succeed before
 * the view operations are used, and the destructor undoes its work from the inside out.
 */
#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/addins/AddinPaneBars.h"
#include "app/shell/autosave/AutoSaveService.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/RuxHelpBrowser.h"
#include "app/shell/frame/GanttChartView.h"
#include "app/shell/frame/ShellResources.h"
#include "app/shell/frame/TemplateBarSite.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "app/taskui/recognition/TabletRecognizeCommand.h"

#include "common/settings/Translator.h"
#include "platform/base/ModuleInstance.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/KeyCodes.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <string_view>

using rux::common::Translator;

namespace rux::shell {

namespace {

constexpr const wchar_t* kFrameClass = L"RuxGanttMainFrame";
constexpr const wchar_t* kTitle = L"RuxGanttPro 2";
// The one-second timer that ticks the autosave service.
constexpr UINT_PTR kAutoSaveTimer = 1;

void RegisterFrameClass(WNDPROC procedure)
{
    // The static initializer runs once per process, so later frames reuse the class; the procedure
    // given on the first call is the one that stays registered.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = kFrameClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

// Closing the window is the Exit command, with its save prompt.
class CloseToExit : public QObject {
public:
    CloseToExit(GanttMainFrame& frame, QObject* parent) : QObject(parent), frame_(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Ignoring the event and returning true keeps Qt from hiding the window itself; it stays
        // open if the exit command is cancelled.
        if (event->type() == QEvent::Close) {
            event->ignore();
            frame_.SendCommand(kAppExit);
            return true;
        }
        // These events are only observed: they still go on to the base filter and then to the
        // window.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
            event->type() == QEvent::WindowStateChange)
            frame_.TrackPlacement();
        return QObject::eventFilter(watched, event);
    }

private:
    GanttMainFrame& frame_;
};

// A sheet's in-cell editor has the focus: its keys go to the sheet's add-in first, as the sheet's own keys do.
bool SheetCellEditorFocused()
{
    // GetClassNameW cuts longer names to 63 characters plus the terminator, which cannot produce a
    // false match with the shorter name compared here.
    wchar_t name[64] = {};
    const HWND focus = GetFocus();
    return focus != nullptr && GetClassNameW(focus, name, 64) > 0 && std::wstring_view(name) == L"SPR32AU70EditHScroll";
}

// Keys in the main window are offered to the chart control first: a key it
// handles (for the shown sheet) goes no further, to no accelerator or menu.
class KeyPreview : public QObject {
public:
    KeyPreview(GanttMainFrame& frame, QObject* parent) : QObject(parent), frame_(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // This filter sits on the application and sees the events of all its objects, so the cheap
        // type test comes first. Returning false lets an event continue as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        IGanttChartControl* chart = frame_.ChartControl();
        // Keys of dialogs and other top-level windows are left alone, as are keys typed into an
        // edit field, unless that field is the sheet's cell editor. Before the view exists the
        // chart is null and nothing is intercepted.
        if (!widget || !chart || widget->window() != &frame_.Window() ||
            (frame::MainFrame::IsEditFocused() && !SheetCellEditorFocused()))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int virtualKey = win::VirtualKeyFromQt(key->key(), key->modifiers());
        VARIANT_BOOL handled = VARIANT_FALSE;
        // A key without a virtual key code, or a call that fails, counts as not handled, so the
        // key takes its normal route.
        return virtualKey != 0 && SUCCEEDED(chart->IsKeyDownHandled(static_cast<SHORT>(virtualKey), &handled)) &&
               handled == VARIANT_TRUE;
    }

private:
    GanttMainFrame& frame_;
};

} // namespace

// A partly visible rectangle is enough. On a 1920 wide screen, left -100 with width 1180 passes
// because the right edge is at 1080; left 1920 fails, since it starts just past the screen.
bool PlacementFits(const WindowPlacement& placement, int screenWidth, int screenHeight)
{
    const long long left = placement.left;
    const long long top = placement.top;
    return left < screenWidth && top < screenHeight && left + placement.width > 0 && top + placement.height > 0;
}

std::vector<std::wstring> EnumerateLanguages(const std::wstring& folder)
{
    // The folder is read by path: the process's current folder stays as it is.
    std::vector<std::wstring> names;
    // With an error code passed in, a folder that cannot be opened gives an empty range instead of
    // an exception, and the result is an empty list.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::wstring file = entry.path().filename().wstring();
        // The length test must come first: for a three-letter name, size() - 4 would wrap to a
        // huge position and substr would throw. The comparison is case-sensitive, so "X.XML" is
        // skipped.
        if (file.size() < 4 || file.substr(file.size() - 4) != L".xml")
            continue;
        const std::wstring name = file.substr(0, file.size() - 4);
        if (name != L"Params")
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives the list the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

GanttMainFrame::GanttMainFrame(std::unique_ptr<DocumentSite> central, Services services, WindowPlacement& placement)
    : central_(std::move(central)), services_(std::move(services)), placement_(placement)
{
    RegisterShellResources();
    languages_ = EnumerateLanguages(Translator::DefaultLanguagesFolder().wstring());
}

GanttMainFrame::~GanttMainFrame()
{
    // Without a frame, when Create was never called, there is no layout or placement to save. This
    // has to happen while the window still exists.
    if (frame_) {
        StoreBarLayout();
        TrackPlacement();
        // For a maximized window TrackPlacement leaves the rectangle untouched, so the last normal
        // size is saved together with this flag.
        placement_.maximized = frame_->isMaximized() ? 1 : 0;
        // Detached first, so that no command is routed to this object while its members are being
        // released.
        frame_->SetCommandTarget(nullptr);
        frame_->Commands().RemoveRange(kSheetFirst, kSheetLast);
        frame_->Commands().RemoveRange(kAddinMenuFirst, kAddinMenuLast);
        frame_->Commands().RemoveRange(kAddinCommandFirst, kAddinCommandLast);
    }
    handler_ = nullptr;
    shownMenu_.Release();
    addinPanes_.reset();
    // The task information pane lets go of the selection before the chart control goes.
    taskInfoPane_.reset();
    // The view's window is a child of handle_, so it is taken down before its parent.
    if (view_)
        view_->Destroy();
    if (handle_ && IsWindow(handle_)) {
        // Clearing the pointer makes the messages sent during DestroyWindow fall through to the
        // default procedure instead of reaching a half-destroyed object.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
    // Deletes both event filters too, as they are children of the frame.
    frame_.reset();
    if (menu_)
        DestroyMenu(menu_);
}

LRESULT GanttMainFrame::FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the "this" pointer given to CreateWindowExW; it is stored in the window
    // so later messages find their object. Messages that arrive earlier see null and get default
    // handling.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<GanttMainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
        // The low word is the command id and the high word is dropped: wParam 0x00010064 sends
        // command 100.
        case WM_COMMAND: self->SendCommand(LOWORD(wParam)); return 0;
        case WM_CLOSE: self->SendCommand(kAppExit); return 0;
        case WM_SIZE:
            // The first WM_SIZE can arrive inside CreateWindowExW, before Create has made the
            // view, hence the null test.
            if (self->view_ && self->view_->Window())
                MoveWindow(self->view_->Window(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            if (self->view_ && self->view_->Window())
                SetFocus(self->view_->Window());
            return 0;
        case WM_SETMESSAGESTRING:
            self->ShowMessageText(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
            return 0;
        case WM_TIMER:
            // Current() may be null, in which case the tick is skipped; the timer itself keeps
            // running.
            if (wParam == kAutoSaveTimer)
                if (AutoSaveService* autoSave = AutoSaveService::Current())
                    autoSave->Tick(false);
            break;
        default: break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// This and the two getters below return null until Create has made the view, so callers must check
// the result.
HWND GanttMainFrame::ViewHandle() const
{
    return view_ ? view_->Window() : nullptr;
}

ink::IInkControl* GanttMainFrame::InkControl() const
{
    return view_ ? view_->InkControl() : nullptr;
}

IGanttChartControl* GanttMainFrame::ChartControl() const
{
    return view_ ? view_->Control() : nullptr;
}

bool GanttMainFrame::Create(bool standalone)
{
    standalone_ = standalone;
    frame_ = std::make_unique<frame::MainFrame>();
    // The menus are built up in many steps below; the bar shows them once, at the end.
    const frame::MainFrame::MenuBarHold menuBarHold(*frame_);
    frame_->setWindowTitle(QString::fromStdWString(kTitle));
    frame_->setWindowIcon(frame::CommandIcon("app", kFileOpen));
    frame_->installEventFilter(new CloseToExit(*this, frame_.get()));
    // Installed on the application rather than the frame, because key events go to the focused
    // child widget and would not pass a filter on the frame first.
    qApp->installEventFilter(new KeyPreview(*this, frame_.get()));

    RegisterFrameClass(&GanttMainFrame::FrameProcedure);
    handle_ = CreateWindowExW(0, kFrameClass, kTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1180, 640, nullptr,
                              nullptr, nullptr, this);
    // The window layer must supply a widget for the new handle; without one there is nothing to
    // embed and Create fails.
    auto window = win::FindWindowObject(handle_);
    if (!window || !window->frame)
        return false;
    frame_->setCentralWidget(window->frame);
    SetTimer(handle_, kAutoSaveTimer, 1000, nullptr);
    // Both callbacks capture this object, so the view must not outlive it.
    view_ =
        std::make_unique<GanttChartView>([this] { return central_->IsDocumentOpen(); }, [this] { RebuildSheetMenu(); });
    if (!view_->Create(handle_))
        return false;

    frame::CommandManager& commands = frame_->Commands();
    // The menus are loaded just to collect their command texts and are then destroyed. Both are
    // read whichever mode is starting, so the texts of either are known.
    for (int number : {int(kMainMenuBar), int(kHostMenuBar)}) {
        HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(number));
        commands.TakeMenuTexts(menu);
        DestroyMenu(menu);
    }
    // Every command of the menus and bars gets its picture before the bars are built.
    for (int bar :
         {int(kMainMenuBar), int(kHostMenuBar), int(kProjectPagesBar), int(kZoomBar), int(kFormattingBar), 5068})
        if (const auto buttons = frame::FindToolBarResource(kShellModule, bar))
            for (UINT id : *buttons)
                if (id != frame::kSeparator)
                    commands.FindOrCreate(id);
    for (UINT id : commands.Ids())
        if (QIcon icon = frame::CommandIcon("app", id); !icon.isNull())
            commands.FindOrCreate(id).icon = icon;
    frame_->SetCommandTarget(this);
    frame_->SetAccelerators(frame::LoadAcceleratorTable(kShellModule, kMainMenuBar));
    CreateBars();
    CreateStatusBar();
    CreatePanes();
    SetMainMenuMode(standalone);
    TranslateCommandTexts();
    frame_->RefreshCommandTexts();
    frame_->RefreshMenuBar();

    // Without a primary screen a 1600 by 1000 area is assumed.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                       : QRect(0, 0, 1600, 1000);
    // Unset placement values fail the test, so a first run gets the default size, capped by the
    // screen: 1280 by 800 on a 1920 by 1080 screen, but 1024 by 768 on one of that size.
    if (PlacementFits(placement_, screen.width(), screen.height()))
        frame_->setGeometry(placement_.left, placement_.top, placement_.width, placement_.height);
    else
        frame_->resize(std::min(1280, screen.width()), std::min(800, screen.height()));
    RestoreBarLayout();
    return true;
}

// ---- the frame's operations

void GanttMainFrame::SendCommand(UINT id)
{
    frame_->ExecuteCommand(id);
}

bool GanttMainFrame::IsVisible() const
{
    return frame_ && frame_->isVisible();
}

void GanttMainFrame::Show(bool show)
{
    if (!show) {
        frame_->hide();
        return;
    }
    if (placement_.maximized)
        frame_->showMaximized();
    else
        frame_->show();
}

void GanttMainFrame::BringToFront()
{
    // A hidden window is left hidden; only Show makes it visible.
    if (frame_->isVisible()) {
        frame_->raise();
        frame_->activateWindow();
    }
}

void GanttMainFrame::SetDocumentTitle(const std::wstring& name)
{
    // An empty name gives the bare program title; "Plan" gives "RuxGanttPro 2 - Plan".
    frame_->setWindowTitle(
        QString::fromStdWString(name.empty() ? std::wstring(kTitle) : std::wstring(kTitle) + L" - " + name));
}

void GanttMainFrame::RefreshCommandUI()
{
    frame_->RunIdleUpdate();
    frame_->update();
}

void GanttMainFrame::ShowStatusText(const std::wstring& text)
{
    // The text disappears after 5000 milliseconds, unlike that of ShowMessageText, which has no
    // timeout.
    frame_->StatusPanes()->showMessage(QString::fromStdWString(text), 5000);
}

void GanttMainFrame::ShowMessageText(const std::wstring& text)
{
    if (text.empty())
        frame_->StatusPanes()->clearMessage();
    else
        frame_->StatusPanes()->showMessage(QString::fromStdWString(text));
}

// This and the three operations below forward to the view without a null test, so they are valid
// only after Create has succeeded.
void GanttMainFrame::SelectView(long index)
{
    view_->SelectView(index);
}

void GanttMainFrame::RefreshLists()
{
    view_->RefreshLists();
}

void GanttMainFrame::AddView(long position, const std::wstring& caption)
{
    view_->AddView(position, caption);
}

void GanttMainFrame::DeleteView(long index)
{
    view_->DeleteView(index);
}

void GanttMainFrame::TrackPlacement()
{
    // Maximized, minimized and hidden states are skipped so that the record keeps the last normal
    // rectangle, the one to restore to.
    if (!frame_ || frame_->isMaximized() || frame_->isMinimized() || !frame_->isVisible())
        return;
    // geometry() leaves out the title bar and borders and matches the setGeometry call in Create,
    // so the window does not creep from one run to the next.
    const QRect rect = frame_->geometry();
    placement_.left = rect.x();
    placement_.top = rect.y();
    placement_.width = rect.width();
    placement_.height = rect.height();
}

} // namespace rux::shell
