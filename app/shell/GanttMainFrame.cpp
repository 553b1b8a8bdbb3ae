/*
 * Builds the main window and routes its commands. A Qt frame carries the bars, panes and menu bar;
 * its central widget belongs to a Win32-style window whose procedure serves the chart view and the
 * autosave timer. Menu choices, buttons and state requests meet in Route, which tries id ranges,
 * the action handler's table, the frame's own entries and finally the application's callback. The
 * menus are edited as one HMENU, menu_, and have to be followed by RefreshMenuBar to be seen.
 * Create must succeed before the other operations are used, and the placement record belongs to
 * the caller, who reads it after the frame is gone.
 */
#include "app/shell/GanttMainFrame.h"

#include "app/shell/AddinMenu.h"
#include "app/shell/AddinPaneBars.h"
#include "app/shell/AutoSaveService.h"
#include "app/shell/GanttChartView.h"
#include "app/shell/MainFrameCommandTable.h"
#include "app/shell/ProcessState.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/RuxHelpBrowser.h"
#include "app/shell/ShellCommandIds.h"
#include "app/shell/ShellResources.h"

#include "common/Translator.h"
#include "common/WidePath.h"
#include "platform/com/DispatchCall.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/menus/MenuTranslation.h"
#include "platform/win/ModuleInstance.h"
#include "platform/oleaut/ComVariant.h"
#include "platform/win/InputApi.h"
#include "platform/win/KeyCodes.h"
#include "platform/win/Window.h"
#include "platform/win/WindowApi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <filesystem>

using rux::common::PathFromWide;
using rux::common::Translator;
using rux::common::WideFromPath;

namespace rux::shell {

namespace {

constexpr const wchar_t* kFrameClass = L"RuxGanttMainFrame";
constexpr const wchar_t* kTitle = L"RuxGanttPro 2";
// The one-second timer that ticks the autosave service.
constexpr UINT_PTR kAutoSaveTimer = 1;

std::wstring T(std::wstring_view key)
{
    return Translator::Translate(key);
}

QString Q(std::wstring_view key)
{
    return QString::fromStdWString(T(key));
}

void RegisterFrameClass(WNDPROC procedure)
{
    // The static makes the registration happen once per process, however many frames are created;
    // a procedure passed in a later call is ignored.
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
        if (event->type() == QEvent::Close) {
            // Ignoring the event and returning true leaves the window open. It disappears only if
            // the Exit command goes through, so a cancelled save prompt keeps it.
            event->ignore();
            frame_.SendCommand(kAppExit);
            return true;
        }
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)
            frame_.TrackPlacement();
        return QObject::eventFilter(watched, event);
    }

private:
    GanttMainFrame& frame_;
};

// Keys in the main window are offered to the chart control first: a key it
// handles (for the shown sheet) goes no further, to no accelerator or menu.
class KeyPreview : public QObject {
public:
    KeyPreview(GanttMainFrame& frame, QObject* parent) : QObject(parent), frame_(frame) {}
    // Installed on the whole application, so it sees events of dialogs and other windows too and
    // has to pick out its own. Returning true swallows the key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        IGanttChartControl* chart = frame_.ChartControl();
        // Left alone are receivers that are not widgets, widgets of another window, and keys typed
        // while an edit field has the focus; otherwise typing in the font or calendar box could
        // trigger chart commands.
        if (!widget || !chart || widget->window() != &frame_.Window() || frame::MainFrame::IsEditFocused())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int virtualKey = win::VirtualKeyFromQt(key->key(), key->modifiers());
        VARIANT_BOOL handled = VARIANT_FALSE;
        // A zero code means there is no matching virtual key, and the chart is not asked. A failed
        // call counts as not handled, so the key goes on to the accelerators.
        return virtualKey != 0 && SUCCEEDED(chart->IsKeyDownHandled(static_cast<SHORT>(virtualKey), &handled)) &&
               handled == VARIANT_TRUE;
    }

private:
    GanttMainFrame& frame_;
};

// Finds a top-level item by its text, or returns -1. The menu resources hold string keys, so a
// search for a key has to come before the menu is translated.
int MenuPosition(HMENU menu, const wchar_t* text)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t buffer[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
        if (std::wstring(buffer) == text)
            return position;
    }
    return -1;
}

} // namespace

// True when at least a strip of the window lies on the screen. On 1920 by 1080, left -100 with
// width 800 fits because 700 is above 0, while left 2000 does not.
bool PlacementFits(const WindowPlacement& placement, int screenWidth, int screenHeight)
{
    // Widened so that the sums cannot overflow: a left edge of INT32_MIN plus a width stays far
    // below zero and is rejected, which makes Create use its default size.
    const long long left = placement.left;
    const long long top = placement.top;
    return left < screenWidth && top < screenHeight && left + placement.width > 0 && top + placement.height > 0;
}

// Turns "German.xml" into "German" and leaves out Params.xml, which is no language. A folder that
// cannot be opened gives an empty list through the error code instead of an exception.
std::vector<std::wstring> EnumerateLanguages(const std::wstring& folder)
{
    // The folder is read by path: the process's current folder stays as it is.
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::wstring file = entry.path().filename().wstring();
        if (file.size() < 4 || file.substr(file.size() - 4) != L".xml")
            continue;
        const std::wstring name = file.substr(0, file.size() - 4);
        if (name != L"Params")
            names.push_back(name);
    }
    // Directory order is arbitrary. The position in this list becomes the command id offset from
    // kLanguageFirst, so sorting also keeps the menu in a steady order.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps references to the central object and the placement, so both must outlive the frame. The
// resources are registered here because Create loads menus and bars from them. The languages are
// read once per frame.
GanttMainFrame::GanttMainFrame(RuxGanttDisplayApplication& central, Services services, WindowPlacement& placement)
    : central_(central), services_(std::move(services)), placement_(placement)
{
    RegisterShellResources();
    languages_ = EnumerateLanguages(Translator::DefaultLanguagesFolder().wstring());
}

// Takes the window apart in dependency order: the placement is saved while the frame still exists,
// command routing stops, then the panes, view and window go before the Qt frame. A frame whose
// Create failed comes through here as well, hence the tests.
GanttMainFrame::~GanttMainFrame()
{
    if (frame_) {
        TrackPlacement();
        // Kept apart from TrackPlacement, which leaves early for a maximized window so that the
        // stored rectangle remains the normal one.
        placement_.maximized = frame_->isMaximized() ? 1 : 0;
        frame_->SetCommandTarget(nullptr);
        frame_->Commands().RemoveRange(kSheetFirst, kSheetLast);
        frame_->Commands().RemoveRange(kAddinMenuFirst, kAddinMenuLast);
        frame_->Commands().RemoveRange(kAddinCommandFirst, kAddinCommandLast);
    }
    handler_ = nullptr;
    shownMenu_.Release();
    addinPanes_.reset();
    if (view_)
        view_->Destroy();
    if (handle_ && IsWindow(handle_)) {
        // Cleared before DestroyWindow, so the messages it sends go to the default procedure and
        // do not reach a half-destroyed object.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
    frame_.reset();
    // The frame was given this menu by SetMenu, so it is destroyed after the frame. Its submenus,
    // the language menu included, go with it.
    if (menu_)
        DestroyMenu(menu_);
}

// Static, so it finds its object through the window's user data. That is filled at WM_NCCREATE
// from the last argument of CreateWindowExW; messages before that get the default handling.
LRESULT GanttMainFrame::FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* self = reinterpret_cast<GanttMainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_COMMAND:
            self->SendCommand(LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            self->SendCommand(kAppExit);
            return 0;
        case WM_SIZE:
            // Sizes arrive while CreateWindowExW is still running, when view_ is not made yet.
            if (self->view_ && self->view_->Window())
                MoveWindow(self->view_->Window(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            if (self->view_ && self->view_->Window())
                SetFocus(self->view_->Window());
            return 0;
        case WM_TIMER:
            if (wParam == kAutoSaveTimer)
                if (AutoSaveService* autoSave = AutoSaveService::Current())
                    autoSave->Tick(false);
            break;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND GanttMainFrame::ViewHandle() const
{
    return view_ ? view_->Window() : nullptr;
}

IGanttChartControl* GanttMainFrame::ChartControl() const
{
    return view_ ? view_->Control() : nullptr;
}

// Builds the window in a fixed order: frame and filters, child window, view, command entries and
// icons, bars, panes, menu, texts, geometry. On false the object is only partly built and is meant
// to be discarded, as GanttApplication::CreateMainFrame does.
bool GanttMainFrame::Create(bool standalone)
{
    standalone_ = standalone;
    frame_ = std::make_unique<frame::MainFrame>();
    frame_->setWindowTitle(QString::fromStdWString(kTitle));
    frame_->setWindowIcon(frame::CommandIcon("app", kFileOpen));
    frame_->installEventFilter(new CloseToExit(*this, frame_.get()));
    // Installed on the application but parented to the frame, so it is destroyed, and thereby
    // removed as a filter, together with it.
    qApp->installEventFilter(new KeyPreview(*this, frame_.get()));

    RegisterFrameClass(&GanttMainFrame::FrameProcedure);
    handle_ = CreateWindowExW(0, kFrameClass, kTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1180, 640,
                              nullptr, nullptr, nullptr, this);
    auto window = win::FindWindowObject(handle_);
    if (!window || !window->frame)
        return false;
    frame_->setCentralWidget(window->frame);
    SetTimer(handle_, kAutoSaveTimer, 1000, nullptr);
    // The second callback may come while the view is being created; RebuildSheetMenu returns at
    // once as long as menu_ is null.
    view_ = std::make_unique<GanttChartView>([this] { return central_.IsDocumentOpen(); },
                                             [this] { RebuildSheetMenu(); });
    if (!view_->Create(handle_))
        return false;

    frame::CommandManager& commands = frame_->Commands();
    // Both menus are loaded just to collect their command texts, whichever mode is chosen, since
    // SetMainMenuMode can switch between them later. The loaded copies are not shown and are
    // destroyed right away.
    for (int number : {int(kMainMenuBar), int(kHostMenuBar)}) {
        HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(number));
        commands.TakeMenuTexts(menu);
        DestroyMenu(menu);
    }
    // Every command of the menus and bars gets its picture before the bars are built.
    for (int bar : {int(kMainMenuBar), int(kHostMenuBar), int(kProjectPagesBar), int(kZoomBar), int(kFormattingBar),
                    5068})
        if (const auto buttons = frame::FindToolBarResource(kShellModule, bar))
            for (UINT id : *buttons)
                if (id != frame::kSeparator)
                    commands.FindOrCreate(id);
    for (UINT id : commands.Ids())
        if (QIcon icon = frame::CommandIcon("app", id); !icon.isNull())
            commands.FindOrCreate(id).icon = icon;
    frame_->SetCommandTarget(this);
    frame_->SetAccelerators(frame::LoadAcceleratorTable(kShellModule, kMainMenuBar));
    // The bars come before SetMainMenuMode, which reloads the standard bar and places the calendar
    // box and the undo buttons in it. The texts are translated after the menu is in place and then
    // pushed to the bars and menus by the two refreshes.
    CreateBars();
    CreateStatusBar();
    CreatePanes();
    SetMainMenuMode(standalone);
    TranslateCommandTexts();
    frame_->RefreshCommandTexts();
    frame_->RefreshMenuBar();

    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 1600, 1000);
    if (PlacementFits(placement_, screen.width(), screen.height()))
        frame_->setGeometry(placement_.left, placement_.top, placement_.width, placement_.height);
    else
        frame_->resize(std::min(1280, screen.width()), std::min(800, screen.height()));
    return true;
}

void GanttMainFrame::CreateBars()
{
    frame::MainFrame& frame = *frame_;
    // The resource lookup is dereferenced without a test here and for the other bars, so each of
    // these ids must have a bar in the shell module.
    frame.CreateToolBar(kStandardBar, Q(L"sToolBar"), *frame::FindToolBarResource(kShellModule, kMainMenuBar));
    frame.CreateToolBar(kProjectPagesBar, Q(L"sProjectPages"), *frame::FindToolBarResource(kShellModule, kProjectPagesBar));
    frame::KitToolBar* zoom = frame.CreateToolBar(kZoomBar, Q(L"sZoomBar"), *frame::FindToolBarResource(kShellModule, kZoomBar));
    frame.addToolBarBreak();
    CreateFormattingBar();
    frame.CreateToolBar(kAddinsBar, Q(L"sAddinsBar"), {});
    // The bar is empty so far; AddCommandToFrame shows it with the first add-in button.
    frame.ShowBar(kAddinsBar, false);

    zoomBox_ = new QComboBox;
    // The position in this list is the chart's timeline view index, in both directions: "100%" is
    // entry 3 and "50%" is entry 4. Adding or reordering entries changes which view gets chosen.
    for (const char* scale : {"800%", "400%", "200%", "100%", "50%", "25%", "12%", "8%", "4%", "2%", "1%"})
        zoomBox_->addItem(scale);
    zoomBox_->setCurrentIndex(3);
    zoomBox_->setToolTip(Q(L"sZoomBox"));
    zoom->SetControl(zoom->IndexOf(kZoomBox), zoomBox_);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so SyncZoomCombo can set
    // the box without sending the value back to the chart.
    QObject::connect(zoomBox_, &QComboBox::activated, zoomBox_, [this](int index) {
        if (IGanttChartControl* chart = ChartControl())
            chart->PutTimelineViewIndex(index);
    });

    // Made here without a place; PlaceCalendarBox puts it into the standard bar each time that bar
    // is loaded.
    calendarBox_ = new QComboBox;
    calendarBox_->setMinimumContentsLength(16);
    calendarBox_->setToolTip(Q(L"sCalendarBox"));
    QObject::connect(calendarBox_, &QComboBox::activated, calendarBox_, [this](int) {
        IGanttChartControl* chart = ChartControl();
        CComPtr<ICalendars> calendars;
        LONG count = 0;
        if (refreshingCalendars_ || !chart || FAILED(chart->get_Calendars(&calendars)) || !calendars ||
            FAILED(calendars->get_Count(&count)))
            return;
        // The calendar is looked up by name, not by position, because the list may have changed
        // since the box was filled. With equal names the first one is taken; without a match
        // nothing changes.
        const std::wstring chosen = calendarBox_->currentText().toStdWString();
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            CComBSTR name;
            if (FAILED(calendars->Item(index, &calendar)) || !calendar || FAILED(calendar->get_Name(&name)))
                continue;
            if (name && chosen == static_cast<BSTR>(name)) {
                // A new default calendar affects the schedule, so the tasks are refreshed. The
                // undo history is dropped afterwards, which means that this choice and the steps
                // before it cannot be undone.
                chart->put_DefaultCalendar(calendar);
                central_.RefreshTasks();
                central_.HideProgress();
                chart->ClearUndoRedo();
                return;
            }
        }
    });
}

void GanttMainFrame::CreateFormattingBar()
{
    frame::KitToolBar* bar =
        frame_->CreateToolBar(kFormattingBar, Q(L"sFormatingBar"), *frame::FindToolBarResource(kShellModule, kFormattingBar));
    fontBox_ = new QComboBox;
    fontBox_->setMinimumContentsLength(18);
    for (const QString& family : QFontDatabase::families())
        if (fontBox_->findText(family, Qt::MatchExactly) < 0)
            fontBox_->addItem(family);
    // Until a task's font is shown, the box names the desktop's own font rather than the first family.
    fontBox_->setCurrentText(QApplication::font().family());
    // The font box takes position 0 of the bar and the size box position 2, counted by place and
    // not by id. A change in the order of the bar's resource has to be followed here.
    bar->SetControl(0, fontBox_);
    sizeBox_ = new QComboBox;
    for (const char* size : {"6", "8", "9", "10", "11", "12", "14", "16", "20", "24", "26", "32", "48", "72"})
        sizeBox_->addItem(size);
    sizeBox_->setCurrentText("10");
    bar->SetControl(2, sizeBox_);
    QObject::connect(fontBox_, &QComboBox::activated, fontBox_, [this](int) { ApplyFontSelection(); });
    QObject::connect(sizeBox_, &QComboBox::activated, sizeBox_, [this](int) { ApplyFontSelection(); });
    for (UINT id : {UINT(kFillColor), UINT(kTextColor)}) {
        frame::ColorButton* button = frame_->PlaceColorButton(kFormattingBar, id);
        // White fill and black text, the same values ApplyColor uses for the automatic colours.
        button->SetColor(id == kFillColor ? 0x00FFFFFF : 0);
        QObject::connect(button, &frame::ColorButton::ColorChangedFinally, button,
                         [this](long color, UINT which) { ApplyColor(color, which); });
    }
}

// Null without a chart, without a grid list or without an active grid; the callers test for it.
// The result is fetched anew each time, because the active sheet changes with the shown view.
CComPtr<IGrid> GanttMainFrame::ActiveSheet() const
{
    IGanttChartControl* chart = ChartControl();
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    if (chart && SUCCEEDED(chart->get_Grids(&grids)) && grids)
        grids->get_ActiveGrid(&sheet);
    return sheet;
}

namespace {

// Makes the sheet's selected block the range the next format applies to.
void SelectGridBlock(IGrid& sheet)
{
    LONG col = 0, row = 0, col2 = 0, row2 = 0;
    sheet.get_SelBlockCol(&col);
    sheet.get_SelBlockRow(&row);
    sheet.get_SelBlockCol2(&col2);
    sheet.get_SelBlockRow2(&row2);
    sheet.put_Col(col);
    sheet.put_Row(row);
    sheet.put_Col2(col2);
    sheet.put_Row2(row2);
    // From here the format properties act on the whole block. The caller has to switch block mode
    // off again when done, or later reads and writes of a single cell would still refer to the
    // range.
    sheet.put_BlockMode(VARIANT_TRUE);
}

// Makes the sheet's active cell the cell the next read refers to.
void SelectActiveCell(IGrid& sheet)
{
    LONG col = 0, row = 0;
    sheet.get_ActiveCol(&col);
    sheet.get_ActiveRow(&row);
    sheet.put_Col(col);
    sheet.put_Row(row);
}

} // namespace

// Applies both font name and size to the selected block, whichever of the two boxes was used. A
// selection with mixed fonts therefore becomes uniform in both.
void GanttMainFrame::ApplyFontSelection()
{
    CComPtr<IGrid> sheet = ActiveSheet();
    IGanttChartControl* chart = ChartControl();
    if (!sheet || !chart)
        return;
    const QString sizeText = sizeBox_->currentText();
    // An empty box stands for size 8; otherwise the text is read as a whole number, so "12"
    // becomes 12.0.
    const float size = sizeText.isEmpty() ? 8.0f : static_cast<float>(sizeText.toInt());
    SelectGridBlock(*sheet);
    sheet->put_FontName(CComBSTR(fontBox_->currentText().toStdWString().c_str()));
    sheet->put_FontSize(size);
    sheet->put_BlockMode(VARIANT_FALSE);
    // The chart is told after block mode is off, once per changed property, so it can take over
    // the new format.
    chart->CellFormatChanged(FontNameCtrl);
    chart->CellFormatChanged(FontSizeCtrl);
}

// Colours the selected block, as fill or text depending on the button. A colour of -1 means
// automatic: for the fill it becomes 0x00FFFFFF, for the text 0.
void GanttMainFrame::ApplyColor(long color, UINT button)
{
    CComPtr<IGrid> sheet = ActiveSheet();
    IGanttChartControl* chart = ChartControl();
    if (!sheet || !chart)
        return;
    SelectGridBlock(*sheet);
    // The automatic colour is white for the fill and black for the text.
    if (button == kFillColor) {
        sheet->put_BackColor(color == -1 ? 0x00FFFFFF : static_cast<OLE_COLOR>(color));
        chart->CellFormatChanged(BackColorCtrl);
    } else {
        sheet->put_ForeColor(color == -1 ? 0 : static_cast<OLE_COLOR>(color));
        chart->CellFormatChanged(ForeColorCtrl);
    }
    sheet->put_BlockMode(VARIANT_FALSE);
    // Reads the colours back from the active cell, so the buttons show what the sheet holds and
    // not merely what was asked for.
    RefreshColorButtons();
}

void GanttMainFrame::RefreshColorButtons()
{
    CComPtr<IGrid> sheet = ActiveSheet();
    frame::KitToolBar* bar = frame_->ToolBar(kFormattingBar);
    if (!sheet || !bar)
        return;
    // Moves the sheet's current cell to the active one, since the colour properties below refer to
    // the current cell.
    SelectActiveCell(*sheet);
    OLE_COLOR back = 0, fore = 0;
    sheet->get_BackColor(&back);
    sheet->get_ForeColor(&fore);
    if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kFillColor)))
        button->SetColor(static_cast<long>(back));
    if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kTextColor)))
        button->SetColor(static_cast<long>(fore));
}

// The indicator ids are command ids as well: RouteFrameEntries answers their state requests, and
// an enabled entry stands for a lit indicator. The Caps, Num and Scroll ids are the frame
// library's and are not answered there.
void GanttMainFrame::CreateStatusBar()
{
    frame::KitStatusBar* status = frame_->StatusPanes();
    status->SetIdleMessage(Q(L"sReady"));
    status->AddIndicator(kAutoSaveIndicator, Q(L"sAutoSaveIndicator"));
    status->AddIndicator(kModifiedIndicator, Q(L"sModified"));
    status->AddIndicator(kSyncIndicator, Q(L"sSYNC"));
    status->AddIndicator(frame::ID_INDICATOR_CAPS, Q(L"sCAPS"));
    status->AddIndicator(frame::ID_INDICATOR_NUM, Q(L"sNUM"));
    status->AddIndicator(frame::ID_INDICATOR_SCRL, Q(L"sSCRL"));
}

void GanttMainFrame::CreatePanes()
{
    struct DockedPane {
        UINT id;
        const wchar_t* key;
        Qt::DockWidgetArea area;
    };
    const DockedPane panes[] = {{kTaskInfoPane, L"sTaskInfo", Qt::RightDockWidgetArea},
                              {kTaskNotePane, L"sTaskNote", Qt::BottomDockWidgetArea},
                              {kTemplatePane, L"sTemplateBar", Qt::RightDockWidgetArea},
                              {kHelpPane, L"sHelpBar", Qt::RightDockWidgetArea},
                              {kTabletHelpPane, L"sTabletHelpBar", Qt::RightDockWidgetArea}};
    for (const DockedPane& docked : panes) {
        frame::DockPane* pane = frame_->Panes().AddPane(docked.id, Q(docked.key), PaneContent(docked.id), docked.area);
        pane->setWindowIcon(frame::CommandIcon("app", docked.id));
    }
    // These three start folded to the edge, the help pane starts closed, and the tablet help
    // follows the pen mode.
    for (UINT id : {UINT(kTaskNotePane), UINT(kTaskInfoPane), UINT(kTemplatePane)})
        frame_->Panes().SetAutoHide(id, true);
    frame_->Panes().ShowPane(kHelpPane, false);
    LoadTabletHelp();
    ShowTabletHelpBar(central_.PenMode());
    // Made at the end of Create's pane step, before the application loads the add-ins, so PaneHost
    // has something to return when they ask for it.
    addinPanes_ = std::make_unique<AddinPaneBars>(*frame_);
}

// Gives the two help panes a browser and the others a greyed label. A browser that cannot be
// created falls through to the label, so the pane still gets a widget.
QWidget* GanttMainFrame::PaneContent(UINT id)
{
    if (id == kHelpPane || id == kTabletHelpPane) {
        // A reference to the member, so the assignment below stores the browser where HelpBrowser
        // finds it later.
        auto& browser = id == kHelpPane ? helpBrowser_ : tabletHelpBrowser_;
        browser = std::make_unique<RuxHelpBrowser>(ProgramFolder(), services_.languageName());
        if (browser->Create(nullptr, false))
            return browser->Window();
    }
    // The task panes' contents come with the task panes.
    auto* placeholder = new QLabel(Q(L"sPaneNotAvailableYet"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    placeholder->setEnabled(false);
    return placeholder;
}

RuxHelpBrowser* GanttMainFrame::HelpBrowser(UINT paneId) const
{
    return paneId == kHelpPane ? helpBrowser_.get() : paneId == kTabletHelpPane ? tabletHelpBrowser_.get() : nullptr;
}

void GanttMainFrame::LoadTabletHelp()
{
    if (tabletHelpBrowser_)
        tabletHelpBrowser_->Navigate(WideFromPath(ProgramFolder() / "HelpBar" / PathFromWide(services_.languageName()) /
                                                  "TabletPC.html"));
}

void GanttMainFrame::BuildLanguageMenu(HMENU menu)
{
    languageMenu_ = CreatePopupMenu();
    // The limit keeps the ids inside the language range; further languages get no entry, as their
    // ids would run into other commands.
    for (size_t index = 0; index < languages_.size() && index <= kLanguageLast - kLanguageFirst; ++index)
        AppendMenuW(languageMenu_, MF_STRING, kLanguageFirst + index, languages_[index].c_str());
    // Looks for the untranslated key, so SetMainMenuMode must call this before it translates the
    // menu.
    const int view = MenuPosition(menu, L"miView");
    if (view < 0) {
        // A popup that was not attached has no parent to destroy it, so it is destroyed here. Once
        // attached, it belongs to the menu.
        DestroyMenu(languageMenu_);
        languageMenu_ = nullptr;
        return;
    }
    AppendMenuW(GetSubMenu(menu, view), MF_POPUP, reinterpret_cast<UINT_PTR>(languageMenu_), L"sLanguage");
}

// Switches between the standalone and the host menu. The replacement is completed before the frame
// gets it, and the dependent parts, such as the recent files and the sheet list, are rebuilt after
// menu_ points to it because they edit menu_.
void GanttMainFrame::SetMainMenuMode(bool standalone)
{
    standalone_ = standalone;
    const int number = standalone ? kMainMenuBar : kHostMenuBar;
    HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(number));
    BuildLanguageMenu(menu);
    menus::TranslateMenu(menu, [](std::wstring_view key) { return T(key); });
    // The frame gets the new menu before the old one is destroyed, so it does not hold a dead
    // handle in between.
    frame_->SetMenu(menu);
    if (menu_)
        DestroyMenu(menu_);
    menu_ = menu;
    if (frame::KitToolBar* bar = frame_->ToolBar(kStandardBar))
        bar->Load(*frame::FindToolBarResource(kShellModule, number), frame_->Commands());
    PlaceCalendarBox();
    ReplaceUndoRedoButtons();
    RebuildRecentFiles();
    RebuildSheetMenu();
    frame_->RefreshMenuBar();
}

void GanttMainFrame::PlaceCalendarBox()
{
    frame::KitToolBar* bar = frame_->ToolBar(kStandardBar);
    if (!bar || !calendarBox_)
        return;
    // The box is placed by its command id, because the position differs with the resource that the
    // mode loaded.
    bar->SetControl(bar->IndexOf(kCalendarBox), calendarBox_);
    RefreshCalendarCombo();
}

void GanttMainFrame::ReplaceUndoRedoButtons()
{
    for (auto kind : {frame::UndoRedoButton::Kind::Undo, frame::UndoRedoButton::Kind::Redo}) {
        const bool undo = kind == frame::UndoRedoButton::Kind::Undo;
        frame::UndoRedoButton* button = frame_->PlaceUndoRedoButton(kStandardBar, undo ? kEditUndo : kEditRedo, kind);
        if (!button)
            continue;
        // Asked for when the list is needed, so it shows the chart's present history. Without a
        // chart or a count the list is empty.
        button->SetCaptionSource([this, undo] {
            std::vector<std::wstring> captions;
            IGanttChartControl* chart = ChartControl();
            LONG count = 0;
            if (!chart || FAILED(undo ? chart->get_CountUndoActions(&count) : chart->get_CountRedoActions(&count)))
                return captions;
            // The chart counts its undo steps from 1: with three steps the indices are 1, 2 and 3.
            // The calendars elsewhere in this class start at 0.
            for (LONG index = 1; index <= count; ++index) {
                CComBSTR caption;
                undo ? chart->GetUndoActionCaption(index, &caption) : chart->GetRedoActionCaption(index, &caption);
                // The captions are string keys given when the transaction was opened, so they are
                // translated here, at display time. A missing caption is looked up as an empty
                // key.
                captions.push_back(T(caption ? std::wstring_view(caption) : std::wstring_view()));
            }
            return captions;
        });
        button->SetCountText([undo](int count) {
            return Q(undo ? L"sUndoCaption" : L"sRedoCaption").replace(QStringLiteral("%d"), QString::number(count));
        });
        // The chosen rows are the newest steps, so one call takes them all back (or does them again).
        QObject::connect(button, &frame::UndoRedoButton::StepsChosen, button, [this, undo](int count) {
            if (IGanttChartControl* chart = ChartControl())
                undo ? chart->Undo(count) : chart->Redo(count);
        });
    }
}

void GanttMainFrame::TranslateCommandTexts()
{
    frame_->Commands().TranslateTexts({{0, 5999}, {40000, 40199}, {57300, 57799}, {59300, 60009}},
                                      [](std::wstring_view key) { return T(key); });
    // The status texts of the fixed commands come from their string keys.
    static const std::pair<UINT, const wchar_t*> kPrompts[] = {
        {kFileNew, L"sFileNew"}, {kFileOpen, L"sFileOpen"}, {kFileSave, L"sFileSave"}, {kFileSaveAs, L"sFileSaveAs"},
        {kFileClose, L"sFileClose"}, {kFilePrint, L"sFilePrint"}, {kFilePrintPreview, L"sFilePreview"},
        {kEditCut, L"sCut"}, {kEditCopy, L"sCopy"}, {kEditPaste, L"sPaste"}, {kEditUndo, L"sUndo"},
        {kEditRedo, L"sRedo"}, {kTaskNew, L"sNewTask"}, {kTaskDelete, L"sDeleteTask"},
        {kTaskProperties, L"sTaskProp"}, {kTaskShiftUp, L"sTaskShiftUp"}, {kTaskShiftDown, L"sTaskShiftDown"},
        {kTaskIndent, L"sTaskIndent"}, {kTaskOutdent, L"sTaskOutdent"}, {kTaskDependencyLink, L"sTaskDependencyLink"},
        {kTaskDependencyUnlink, L"sTaskDependencyUnlink"}, {kViewCriticalPath, L"sShowCritPath"},
        {kViewPenMode, L"sPenMode"}, {kViewMouseMode, L"sMouseMode"}, {kViewZoomIn, L"sZoomIn"},
        {kViewZoomOut, L"sZoomOut"}, {kViewCurrentTask, L"sShowTask"}, {kViewCurrentDate, L"sShowDate"},
        {kViewTasks, L"sTaskView"}, {kViewResources, L"sResourcesView"}, {kViewFieldNames, L"sFieldNamesView"},
        {kViewCalendarProperties, L"sCalendarProperties"}, {kFileSaveAsTemplate, L"sSaveAsTemplate"},
        {kFileSaveSelectedAsTemplate, L"sSaveSelectedAsTemplate"}, {40008, L"sGridAlwaysDown"},
        {40009, L"sGridAlwaysRight"}, {kBold, L"sFontBold"}, {kItalic, L"sFontItalic"},
        {kUnderline, L"sFontUnderline"}, {kAlignLeft, L"sLeftAlign"}, {kAlignCenter, L"sCenterAlign"},
        {kAlignRight, L"sRightAlign"}, {kFillColor, L"sFillColor"}, {kTextColor, L"sTextColor"},
        {kRecalc, L"sRecalc"}, {kAppExit, L"sAppExit"}, {kAppAbout, L"sAppAbout"},
    };
    // Runs after the range translation above, so these prompts replace a status text that it may
    // have set.
    for (const auto& [id, key] : kPrompts)
        frame_->Commands().SetPrompt(id, T(key));
}

// ---- routing

bool GanttMainFrame::OnCommand(UINT id)
{
    // A null state asks Route to run the command; a state object asks it to describe the command
    // without running it. The branches of Route and its helpers have to keep to that split.
    return Route(id, nullptr);
}

bool GanttMainFrame::OnUpdateCommand(UINT id, frame::CommandUpdate& state)
{
    return Route(id, &state);
}

bool GanttMainFrame::HasHandler(UINT id)
{
    // Asked after a state request that set nothing: an add-in command whose
    // update failed stays disabled and is not run.
    if (InRange(id, kAddinCommandFirst, kAddinCommandLast))
        return false;
    if (handler_ && FindExecuteMember(id))
        return true;
    // A throwaway state keeps this a pure question: with a null pointer the entry would be carried
    // out.
    frame::CommandUpdate ignored;
    return RouteFrameEntries(id, &ignored);
}

// The first step that accepts the id ends the search, so the order of the steps is the order of
// precedence. True means handled, even if there was nothing to do, and keeps the id from the later
// steps.
bool GanttMainFrame::Route(UINT id, frame::CommandUpdate* update)
{
    // 1. The sheet list.
    if (InRange(id, kSheetFirst, kSheetLast)) {
        IGanttChartControl* chart = ChartControl();
        // Undoes the sum made in RebuildSheetMenu: sheet 3 is listed as kSheetNumberOffset + 3 and
        // comes back as 3.
        const LONG sheet = static_cast<LONG>(id - kSheetNumberOffset);
        if (update) {
            LONG current = 0;
            if (chart)
                chart->get_CurrentList(&current);
            update->Enable();
            update->SetCheck(current == sheet ? frame::kChecked : frame::kUnchecked);
        } else if (chart) {
            chart->put_CurrentList(sheet);
        }
        return true;
    }
    // 2. The items of the add-in menu shown last.
    if (InRange(id, kAddinMenuFirst, kAddinMenuLast)) {
        // The cast relies on ShowAddinMenu being given AddinMenu objects and no other kind of
        // IMenu.
        auto* menu = static_cast<AddinMenu*>(shownMenu_.p);
        if (!menu)
            return true;
        if (update) {
            bool enabled = false, checked = false;
            // When the add-in does not answer, the state is left as it was.
            if (menu->FireUpdateState(static_cast<LONG>(id - kAddinMenuFirst), enabled, checked)) {
                update->Enable(enabled);
                update->SetCheck(checked ? frame::kChecked : frame::kUnchecked);
            }
        } else {
            menu->FireClick(static_cast<LONG>(id - kAddinMenuFirst));
        }
        return true;
    }
    // 3. Add-in commands.
    if (InRange(id, kAddinCommandFirst, kAddinCommandLast) && RouteAddinCommand(id, update))
        return true;
    // 4. Add-in panes' show/hide.
    if (InRange(id, kAddinPaneFirst, kAddinPaneLast) && frame_->Panes().Pane(id)) {
        if (update)
            UpdateBarCheck(id, *update);
        else
            OnBarCheck(id);
        return true;
    }
    // 5. The fixed command table.
    if (RouteActionHandler(id, update))
        return true;
    // 6. Languages.
    if (InRange(id, kLanguageFirst, kLanguageLast) && id - kLanguageFirst < languages_.size()) {
        const std::wstring& language = languages_[id - kLanguageFirst];
        if (update) {
            update->Enable();
            update->SetCheck(services_.languageName && services_.languageName() == language ? frame::kChecked
                                                                                            : frame::kUnchecked);
        } else if (services_.storeLanguage) {
            services_.storeLanguage(language);
        }
        return true;
    }
    // 7. Recent files.
    if (InRange(id, kRecentFileFirst, kRecentFileLast)) {
        const size_t count = services_.recentFiles ? services_.recentFiles().size() : 0;
        if (update) {
            // With three files in the list the offsets 0 to 2 are enabled; higher ones are
            // disabled and are also refused below when run.
            update->Enable(id - kRecentFileFirst < count);
            update->SetCheck(frame::kUnchecked);
            return true;
        }
        return id - kRecentFileFirst < count && services_.applicationCommand && services_.applicationCommand(id);
    }
    // 9. The frame's own entries, then the application.
    if (RouteFrameEntries(id, update))
        return true;
    // The application callback can run a command but not describe one, so the state of its four
    // commands is answered here.
    if (!update && services_.applicationCommand)
        return services_.applicationCommand(id);
    if (update && (id == kAppExit || id == kAppAbout || id == kHelpUserGuide || id == kCheckForUpdates)) {
        update->Enable();
        return true;
    }
    return false;
}

bool GanttMainFrame::RouteAddinCommand(UINT id, frame::CommandUpdate* update)
{
    AddinCommand* command = central_.FindCommandById(static_cast<LONG>(id));
    if (!command)
        return false;
    if (update) {
        bool enabled = false, checked = false;
        // On failure the state is left unset but the request still counts as answered. HasHandler
        // then returns false for the id, which keeps the command disabled.
        if (SUCCEEDED(command->FireUpdateState(enabled, checked))) {
            update->Enable(enabled);
            update->SetCheck(checked ? frame::kChecked : frame::kUnchecked);
        }
        return true;
    }
    // The add-in's changes during Click undo as one step named after the command.
    CComPtr<AddinCommand> hold(command);
    IGanttChartControl* chart = ChartControl();
    if (chart)
        chart->BeginTransaction(CComBSTR(command->Name().c_str()));
    command->FireClick();
    if (chart)
        chart->EndTransaction();
    return true;
}

// Looks the id up in two tables of member pointers, one for states and one for execution, and
// calls the handler through what it finds. Without a handler, or for an id missing from the table
// in question, it returns false and Route goes on.
bool GanttMainFrame::RouteActionHandler(UINT id, frame::CommandUpdate* update)
{
    if (!handler_)
        return false;
    if (update) {
        const UpdateMember member = FindUpdateMember(id);
        if (!member)
            return false;
        // The defaults, disabled and unchecked, stand if the handler does not fill them in, since
        // its result is not looked at.
        VARIANT_BOOL enabled = 0;
        RuxCheckState check = csUnchecked;
        (handler_->*member)(&enabled, &check);
        update->Enable(enabled == VARIANT_TRUE);
        update->SetCheck(check == csChecked ? frame::kChecked
                                            : check == csIndeterminate ? frame::kIndeterminate : frame::kUnchecked);
        return true;
    }
    const ExecuteMember member = FindExecuteMember(id);
    if (!member)
        return false;
    // Commands that end the program are not run through a handler that goes away under them.
    CComPtr<IActionHandler> hold(handler_);
    (handler_->*member)();
    return true;
}

// Entries that the frame answers itself. For indicators and the controls inside the bars, running
// the command does nothing but still counts as handled; for bars and panes it toggles them.
bool GanttMainFrame::RouteFrameEntries(UINT id, frame::CommandUpdate* update)
{
    switch (id) {
    case kAutoSaveIndicator:
        if (update)
            update->Enable(central_.AutoSaveIndicator());
        return true;
    case kModifiedIndicator: {
        if (update) {
            VARIANT_BOOL modified = VARIANT_FALSE;
            central_.get_IsModified(&modified);
            update->Enable(modified == VARIANT_TRUE);
        }
        return true;
    }
    case kSyncIndicator:
        if (update)
            update->Enable(false);
        return true;
    case kCalendarBox:
    case kZoomBox:
        if (update)
            update->Enable();
        return true;
    case kFontName:
    case kFontSize:
    case kFillColor:
    case kTextColor:
        if (update) {
            CComPtr<IGrid> sheet = ActiveSheet();
            VARIANT_BOOL formatting = VARIANT_FALSE;
            // The font and colour controls are available when there is an active sheet and that
            // sheet says it allows formatting.
            update->Enable(sheet && SUCCEEDED(sheet->get_EnableFormatingBar(&formatting)) &&
                           formatting == VARIANT_TRUE);
        }
        return true;
    case kZoomBar:
    case kMainMenuBar:
    case kFormattingBar:
    case kAddinsBar:
    case kProjectPagesBar:
    case kTaskInfoPane:
    case kTaskNotePane:
    case kTemplatePane:
    case kHelpPane:
    case kTabletHelpPane:
        if (update)
            UpdateBarCheck(id, *update);
        else
            OnBarCheck(id);
        return true;
    default:
        return false;
    }
}

// Toggles a bar or a pane. The menu bar cannot be switched off, and the tablet help does not react
// outside pen mode. An id without a pane is taken for a tool bar.
void GanttMainFrame::OnBarCheck(UINT id)
{
    if (id == kMainMenuBar)
        return;
    if (id == kTabletHelpPane && !central_.PenMode())
        return;
    frame::DockPane* pane = frame_->Panes().Pane(id);
    if (!pane) {
        frame_->ShowBar(id, !frame_->IsBarShown(id));
        return;
    }
    // A pinned note pane is not folded away again by its command; the command can only pin it.
    if (!pane->IsAutoHidden() && id == kTaskNotePane)
        return;
    frame_->Panes().ToggleAutoHide(id);
    // Tests the state after the toggle: a pane just folded must not stay slid out over the window.
    if (pane->IsAutoHidden())
        frame_->Panes().CancelSlide();
}

void GanttMainFrame::UpdateBarCheck(UINT id, frame::CommandUpdate& state)
{
    state.Enable();
    // A pane counts as checked when it is shown and pinned; one folded to the edge is unchecked
    // although it still exists there.
    if (frame::DockPane* pane = frame_->Panes().Pane(id))
        state.SetCheck(frame_->Panes().IsPaneShown(id) && !pane->IsAutoHidden() ? frame::kChecked : frame::kUnchecked);
    else if (id == kMainMenuBar)
        state.SetCheck(frame::kChecked);
    else
        state.SetCheck(frame_->IsBarShown(id) ? frame::kChecked : frame::kUnchecked);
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
    // The normal rectangle was already set in Create, so a maximized window has a size to go back
    // to.
    if (placement_.maximized)
        frame_->showMaximized();
    else
        frame_->show();
}

void GanttMainFrame::BringToFront()
{
    if (frame_->isVisible()) {
        frame_->raise();
        frame_->activateWindow();
    }
}

void GanttMainFrame::SetDocumentTitle(const std::wstring& name)
{
    frame_->setWindowTitle(QString::fromStdWString(name.empty() ? std::wstring(kTitle)
                                                                : std::wstring(kTitle) + L" - " + name));
}

void GanttMainFrame::RefreshCommandUI()
{
    frame_->RunIdleUpdate();
    frame_->update();
}

void GanttMainFrame::SyncZoomCombo()
{
    IGanttChartControl* chart = ChartControl();
    LONG index = 0;
    // A view index outside the box's eleven entries, 0 to 10, leaves the box as it is.
    if (chart && SUCCEEDED(chart->GetTimelineViewIndex(&index)) && zoomBox_ && index >= 0 && index < zoomBox_->count())
        zoomBox_->setCurrentIndex(index);
}

// Fills the box again from the chart and selects the default calendar. Needed after a change of
// document or of the standard bar.
void GanttMainFrame::RefreshCalendarCombo()
{
    IGanttChartControl* chart = ChartControl();
    if (!calendarBox_ || !chart)
        return;
    // While this is set, the handler of the box ignores a choice, so refilling cannot change the
    // chart's default calendar.
    refreshingCalendars_ = true;
    calendarBox_->clear();
    CComPtr<ICalendars> calendars;
    LONG count = 0;
    if (SUCCEEDED(chart->get_Calendars(&calendars)) && calendars && SUCCEEDED(calendars->get_Count(&count))) {
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            CComBSTR name;
            if (SUCCEEDED(calendars->Item(index, &calendar)) && calendar && SUCCEEDED(calendar->get_Name(&name)))
                calendarBox_->addItem(QString::fromStdWString(name ? std::wstring(name) : std::wstring()));
        }
    }
    CComPtr<ICalendar> current;
    CComBSTR currentName;
    if (SUCCEEDED(chart->get_DefaultCalendar(&current)) && current && SUCCEEDED(current->get_Name(&currentName)))
        calendarBox_->setCurrentIndex(
            calendarBox_->findText(QString::fromStdWString(currentName ? std::wstring(currentName) : L""), Qt::MatchExactly));
    refreshingCalendars_ = false;
}

void GanttMainFrame::ShowTaskNotePane()
{
    frame::DockPane* pane = frame_->Panes().Pane(kTaskNotePane);
    if (pane && pane->IsAutoHidden())
        frame_->Panes().SetAutoHide(kTaskNotePane, false);
}

void GanttMainFrame::ShowTabletHelpBar(bool show)
{
    // A folded pane is pinned before it is hidden, so that it comes back docked when it is shown
    // again.
    if (!show && frame_->Panes().Pane(kTabletHelpPane) && frame_->Panes().Pane(kTabletHelpPane)->IsAutoHidden())
        frame_->Panes().SetAutoHide(kTabletHelpPane, false);
    frame_->Panes().ShowPane(kTabletHelpPane, show);
}

// Shows the format of a cell in the formatting bar. Setting the boxes this way does not raise
// their activated signal, so nothing is written back to the sheet. A font or size missing from the
// lists leaves its box unchanged.
void GanttMainFrame::ShowCellFormat(const std::wstring& font, long size, long fill, long text)
{
    if (sizeBox_) {
        const int index = sizeBox_->findText(QString::number(size), Qt::MatchExactly);
        if (index >= 0)
            sizeBox_->setCurrentIndex(index);
    }
    if (fontBox_) {
        const int index = fontBox_->findText(QString::fromStdWString(font), Qt::MatchExactly);
        if (index >= 0)
            fontBox_->setCurrentIndex(index);
    }
    if (frame::KitToolBar* bar = frame_->ToolBar(kFormattingBar)) {
        if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kFillColor)))
            button->SetColor(fill);
        if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kTextColor)))
            button->SetColor(text);
    }
}

void GanttMainFrame::ShowStatusText(const std::wstring& text)
{
    frame_->StatusPanes()->showMessage(QString::fromStdWString(text), 5000);
}

// This and the next three operations use view_ without a test, so they may be called only after
// Create has made the view.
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

// Rebuilds the list of extra sheets in the View menu together with their command entries. It
// depends on positions: the View menu is the fourth top-level item and the sheet list its first
// submenu.
void GanttMainFrame::RebuildSheetMenu()
{
    if (!menu_ || !view_)
        return;
    HMENU view = GetSubMenu(menu_, 3);
    HMENU grids = view ? GetSubMenu(view, 0) : nullptr;
    if (!grids)
        return;
    // The built-in views stay: three items in the standalone menu, four in the host menu.
    const int kept = standalone_ ? 3 : 4;
    while (GetMenuItemCount(grids) > kept)
        DeleteMenu(grids, static_cast<UINT>(kept), MF_BYPOSITION);
    frame_->Commands().RemoveRange(kSheetFirst, kSheetLast);
    CComPtr<IDispatch> sheet;
    IGanttChartControl* chart = ChartControl();
    if (chart && SUCCEEDED(chart->GetSpreadSheetControl(&sheet)) && sheet) {
        auto get = [&](DISPID dispid, VARIANT* result) {
            return DispatchCall(sheet, dispid, DISPATCH_PROPERTYGET, nullptr, 0, result);
        };
        auto put = [&](DISPID dispid, short value) {
            CComVariant argument(value);
            DispatchCall(sheet, dispid, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
        };
        // Property 405 is the sheet that the name property refers to. The loop moves it from sheet
        // to sheet, so its value is saved here and written back at the end.
        CComVariant current, count;
        get(405, &current);
        get(381, &count);
        current.ChangeType(VT_I2);
        count.ChangeType(VT_I4);
        // Listing starts at number 3: a count of 5 adds sheets 3, 4 and 5. The second limit stops
        // before the ids leave the sheet range, and a count that did not convert adds none.
        for (LONG number = 3; count.vt == VT_I4 && number <= count.lVal && number + kSheetNumberOffset <= kSheetLast;
             ++number) {
            put(405, static_cast<short>(number));
            CComVariant name;
            get(385, &name);
            const std::wstring text = name.vt == VT_BSTR && name.bstrVal ? name.bstrVal : L"";
            const UINT id = static_cast<UINT>(number) + kSheetNumberOffset;
            AppendMenuW(grids, MF_STRING, id, text.c_str());
            frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
            entry.menuText = entry.tooltipText = entry.statusText = text;
        }
        // Without this the spreadsheet would stay on the last sheet listed.
        if (current.vt == VT_I2)
            put(405, current.iVal);
    }
    frame_->RefreshMenuBar();
}

void GanttMainFrame::RebuildRecentFiles()
{
    // The list exists in the standalone menu; the host menu is left alone.
    if (!menu_ || !standalone_)
        return;
    HMENU file = GetSubMenu(menu_, 0);
    HMENU recent = nullptr;
    for (int position = 0; file && position < GetMenuItemCount(file); ++position) {
        HMENU sub = GetSubMenu(file, position);
        // The submenu is recognised by the id of its first item and not by its position or its
        // translated text. For this to work again next time, it must not be left empty.
        if (sub && GetMenuItemID(sub, 0) >= kRecentFileFirst && GetMenuItemID(sub, 0) <= kRecentFileLast)
            recent = sub;
    }
    if (!recent)
        return;
    while (GetMenuItemCount(recent) > 0)
        DeleteMenu(recent, 0, MF_BYPOSITION);
    const std::vector<std::wstring> files = services_.recentFiles ? services_.recentFiles() : std::vector<std::wstring>();
    // An empty list gets a greyed line with the first recent-file id, which tells the user so and
    // also lets the search above find the submenu on the next call.
    if (files.empty())
        AppendMenuW(recent, MF_STRING | MF_GRAYED, kRecentFileFirst, T(L"sRecentFilesEmpty").c_str());
    for (size_t index = 0; index < files.size() && index <= kRecentFileLast - kRecentFileFirst; ++index) {
        // The first file becomes "&1" and its path, which makes the digit the access key. The
        // plain path goes to the status text and tooltip.
        const std::wstring text = L"&" + std::to_wstring(index + 1) + L" " + files[index];
        AppendMenuW(recent, MF_STRING, kRecentFileFirst + index, text.c_str());
        frame::CommandEntry& entry = frame_->Commands().FindOrCreate(kRecentFileFirst + static_cast<UINT>(index));
        entry.menuText = text;
        entry.statusText = entry.tooltipText = files[index];
    }
    frame_->RefreshMenuBar();
}

void GanttMainFrame::TrackPlacement()
{
    // A maximized, minimized or hidden window keeps the last normal rectangle on record, so that
    // restoring it later gives a sensible size.
    if (!frame_ || frame_->isMaximized() || frame_->isMinimized() || !frame_->isVisible())
        return;
    const QRect rect = frame_->geometry();
    placement_.left = rect.x();
    placement_.top = rect.y();
    placement_.width = rect.width();
    placement_.height = rect.height();
}

// ---- add-in commands and menus

HMENU GanttMainFrame::MenuOfPlace(long place) const
{
    if (!menu_)
        return nullptr;
    const int count = GetMenuItemCount(menu_);
    switch (place) {
    case gpFileMenu:
        return GetSubMenu(menu_, 0);
    case gpTaskMenu:
        return GetSubMenu(menu_, 2);
    case gpHelpMenu:
        return GetSubMenu(menu_, count - 1);
    case gpImportExportMenu:
        return GetSubMenu(GetSubMenu(menu_, 0), standalone_ ? 6 : 0);
    default:
        return nullptr;
    }
}

// Stores the command's texts and icon, then puts it on the add-ins bar or into a menu. An empty
// tooltip or image path leaves the entry's present values, and a place without a menu adds no
// item.
void GanttMainFrame::AddCommandToFrame(UINT id, long place, const std::wstring& name, const std::wstring& toolTip,
                                       const std::wstring& imagePath)
{
    frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
    entry.menuText = name;
    if (!toolTip.empty())
        entry.tooltipText = entry.statusText = toolTip;
    if (!imagePath.empty()) {
        const QIcon icon(QString::fromStdWString(imagePath));
        if (!icon.isNull())
            entry.icon = icon;
    }
    if (place == gpToolBar) {
        frame_->ShowBar(kAddinsBar, true);
        if (frame::KitToolBar* bar = frame_->ToolBar(kAddinsBar))
            bar->AppendButton(id, frame_->Commands());
        return;
    }
    HMENU menu = MenuOfPlace(place);
    if (!menu)
        return;
    bool* separator = place == gpTaskMenu ? &taskSeparator_ : place == gpHelpMenu ? &helpSeparator_
                      : place == gpImportExportMenu ? &importSeparator_ : nullptr;
    if (place == gpFileMenu) {
        // Position 7 lies behind the import and export submenu at 6, so MenuOfPlace still finds
        // that one. Later commands are put in front of earlier ones: after A and then B, B is at 7
        // and A at 8.
        InsertMenuW(menu, 7, MF_BYPOSITION | MF_STRING, id, name.c_str());
    } else {
        // The first add-in command in a menu is set off by a separator; the flag keeps later ones
        // from adding another.
        if (separator && !*separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            *separator = true;
        }
        AppendMenuW(menu, MF_STRING, id, name.c_str());
    }
    frame_->RefreshMenuBar();
}

// Changes a command that is already known and ignores an unknown id. Empty arguments mean no
// change, so an add-in can replace just the tooltip or just the picture.
void GanttMainFrame::SetCommandDescription(UINT id, const std::wstring& toolTip, const std::wstring& imagePath)
{
    frame::CommandEntry* entry = frame_->Commands().Find(id);
    if (!entry)
        return;
    if (!toolTip.empty())
        entry->tooltipText = entry->statusText = toolTip;
    if (!imagePath.empty()) {
        const QIcon icon(QString::fromStdWString(imagePath));
        if (!icon.isNull())
            entry->icon = icon;
    }
    frame_->RefreshCommandTexts();
}

// The place must be the one used when adding, since it decides whether the bar or which menu is
// searched for the id.
void GanttMainFrame::RemoveCommandFromFrame(UINT id, long place)
{
    if (place == gpToolBar) {
        if (frame::KitToolBar* bar = frame_->ToolBar(kAddinsBar))
            bar->RemoveButton(id);
        return;
    }
    if (HMENU menu = MenuOfPlace(place)) {
        DeleteMenu(menu, id, MF_BYCOMMAND);
        frame_->RefreshMenuBar();
    }
}

// Copies an add-in's menu into a popup, calling itself for submenus. Items that cannot be read are
// skipped, and an item whose state is not filled in counts as a plain text item.
void GanttMainFrame::AppendAddinMenuItems(HMENU target, IMenu* menu)
{
    LONG count = 0;
    menu->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IMenuItem> item;
        if (FAILED(menu->Item(index, &item)) || !item)
            continue;
        RuxMenuItemState state = MenuItemString;
        ULONG commandId = 0;
        CComBSTR caption;
        item->get_State(&state);
        item->get_CommandID(&commandId);
        item->get_Caption(&caption);
        const std::wstring text = caption ? std::wstring(caption) : std::wstring();
        if (state == MenuItemSeparator) {
            AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
        } else if (state == MenuItemPopup) {
            CComPtr<IMenu> sub;
            if (SUCCEEDED(item->get_SubMenu(&sub)) && sub) {
                HMENU popup = CreatePopupMenu();
                AppendAddinMenuItems(popup, sub);
                // From here the new popup belongs to target and is destroyed along with it.
                AppendMenuW(target, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            }
        } else if (commandId <= kAddinMenuLast - kAddinMenuFirst) {
            // Item numbers beyond the menu range would fall into other command ranges.
            const UINT id = kAddinMenuFirst + static_cast<UINT>(commandId);
            AppendMenuW(target, MF_STRING, id, text.c_str());
            frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
            entry.menuText = text;
            CComBSTR tip;
            item->get_ToolTip(&tip);
            entry.tooltipText = entry.statusText = tip ? std::wstring(tip) : std::wstring();
        }
    }
}

void GanttMainFrame::ShowAddinMenu(IMenu* menu)
{
    // The reference is kept after the popup has closed, because Route needs the menu for a click
    // or a state request that arrives later. It lasts until the next menu is shown, null is
    // passed, or the frame is destroyed.
    shownMenu_ = menu;
    if (!menu)
        return;
    // Clears the entries of the previous menu, so an item with the same number does not inherit
    // its texts.
    frame_->Commands().RemoveRange(kAddinMenuFirst, kAddinMenuLast);
    HMENU popup = CreatePopupMenu();
    AppendAddinMenuItems(popup, menu);
    frame_->TrackPopupMenu(popup, QCursor::pos());
    DestroyMenu(popup);
}

IPaneHost* GanttMainFrame::PaneHost()
{
    return addinPanes_.get();
}

// Shows one popup of a menu resource at the given point. The texts are keys and are translated on
// the freshly loaded copy, so a language change needs no cache to be cleared.
void GanttMainFrame::TrackResourceMenu(int menuNumber, int popupIndex, long x, long y)
{
    HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(menuNumber));
    if (!menu)
        return;
    menus::TranslateMenu(menu, [](std::wstring_view key) { return T(key); });
    if (HMENU popup = GetSubMenu(menu, popupIndex))
        frame_->TrackPopupMenu(popup, QPoint(static_cast<int>(x), static_cast<int>(y)));
    // The popup is part of the loaded menu, so destroying the menu covers both, also when the
    // index named no popup.
    DestroyMenu(menu);
}

} // namespace rux::shell
