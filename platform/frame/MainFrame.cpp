#include "platform/frame/MainFrame.h"

#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/BarLayout.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/FrameTrace.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/PopupMenu.h"
#include "platform/menus/QtMenuView.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/OpenEdits.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace rux::frame {

namespace {

constexpr int kIdleMilliseconds = 250;
constexpr int kLayoutVersion = 1;

bool IsTextEdit(QWidget* widget)
{
    if (!widget)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (qobject_cast<QAbstractSpinBox*>(widget))
        return true;
    // An edit control of the window layer.
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (HWND window = win::WindowOfWidget(at)) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            return std::wstring(name) == L"Edit";
        }
    }
    return false;
}

// Whether the widget lies in one of the frame's docking panes rather than in the document's view.
bool InDockPane(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (qobject_cast<const DockPane*>(at))
            return true;
    return false;
}

// Whether the edit has a step of its own to take back (or, for redo, again).
bool EditHasUndoStep(QWidget* edit, bool redo)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit))
        edit = spin->findChild<QLineEdit*>();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return redo ? line->isRedoAvailable() : line->isUndoAvailable();
    QTextDocument* document = nullptr;
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        document = text->document();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        document = plain->document();
    return document != nullptr && (redo ? document->isRedoAvailable() : document->isUndoAvailable());
}

// Whether the text edit uses the key itself, asked as the toolkit asks a widget before its shortcuts run.
// Its undo and redo keys count only while it has a step of its own: an edit whose text was just set by the
// program leaves them to the window.
bool EditUsesKey(QWidget& edit, const QKeyEvent& key)
{
    const bool undo = key.matches(QKeySequence::Undo);
    if (undo || key.matches(QKeySequence::Redo))
        return EditHasUndoStep(&edit, !undo);
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    ask.setAccepted(false);
    // The edit alone answers: not the filters that keep Alt keys from the menu bar, nor its parents.
    static_cast<QObject&>(edit).event(&ask);
    return ask.isAccepted();
}

// Alt, without Ctrl, and a key that types a character.
bool IsAltCharacter(const QKeyEvent& key)
{
    return (key.modifiers() & Qt::AltModifier) && !(key.modifiers() & Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

} // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent), status_(new KitStatusBar(this)), panes_(new PaneDocking(*this)), idle_(new QTimer(this))
{
    setObjectName(QStringLiteral("MainFrame"));
    setStatusBar(status_);
    setDockNestingEnabled(true);
    keyToggled_ = [](int virtualKey) { return win::InputState::Instance().IsKeyToggled(virtualKey); };
    connect(idle_, &QTimer::timeout, this, [this] {
        if (isVisible())
            RunIdleUpdate();
    });
    idle_->start(kIdleMilliseconds);
    qApp->installEventFilter(this);
    connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* action) {
        if (const UINT id = menus::QtMenuView::CommandOf(action))
            ExecuteCommand(id);
    });
}

MainFrame::~MainFrame()
{
    qApp->removeEventFilter(this);
}

void MainFrame::SetMenu(HMENU menu)
{
    menu_ = menu;
    RefreshMenuBar();
}

void MainFrame::RefreshMenuBar()
{
    if (menuBarHolds_ > 0) {
        menuBarDue_ = true;
        return;
    }
    menuBarDue_ = false;
    menus::QtMenuView::Fill(
        *menuBar(), menu_, [this](UINT id) { return ShortcutText(id); },
        [this](HMENU popup) { UpdateMenuStates(popup); });
    DecorateMenuItems(*menuBar());
    for (QAction* action : menuBar()->actions())
        if (QMenu* popup = action->menu())
            connect(popup, &QMenu::aboutToShow, popup, [this, popup] { DecorateMenuItems(*popup); });
}

MainFrame::MenuBarHold::MenuBarHold(MainFrame& frame) : frame_(frame)
{
    ++frame_.menuBarHolds_;
}

MainFrame::MenuBarHold::~MenuBarHold()
{
    if (--frame_.menuBarHolds_ == 0 && frame_.menuBarDue_)
        frame_.RefreshMenuBar();
}

void MainFrame::DecorateMenuItems(QWidget& menuView)
{
    for (QAction* action : menuView.actions()) {
        if (const UINT id = menus::QtMenuView::CommandOf(action)) {
            action->setStatusTip(commands_.StatusOf(id));
            if (const CommandEntry* entry = commands_.Find(id); entry && !entry->icon.isNull())
                action->setIcon(entry->icon);
        }
        if (QMenu* sub = action->menu())
            DecorateMenuItems(*sub);
    }
}

void MainFrame::UpdateMenuStates(HMENU popup)
{
    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        if (HMENU sub = GetSubMenu(popup, position)) {
            UpdateMenuStates(sub);
            continue;
        }
        const UINT id = GetMenuItemID(popup, position);
        if (id == 0 || id == UINT(-1))
            continue;
        const CommandUpdate state = QueryCommand(id);
        EnableMenuItem(popup, UINT(position), MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        // Menus have no third state: an indeterminate command shows checked.
        CheckMenuItem(popup, UINT(position), MF_BYPOSITION | (state.check != kUnchecked ? MF_CHECKED : MF_UNCHECKED));
    }
}

UINT MainFrame::TrackPopupMenu(HMENU popup, const QPoint& screenPoint)
{
    UpdateMenuStates(popup);
    menus::PopupRequest request;
    request.menu = popup;
    request.at = screenPoint;
    request.parent = this;
    request.shortcuts = [this](UINT id) { return ShortcutText(id); };
    const UINT chosen = menus::TrackPopup(request);
    if (chosen != 0)
        ExecuteCommand(chosen);
    return chosen;
}

KitToolBar* MainFrame::CreateToolBar(UINT id, const QString& title, const std::vector<UINT>& buttons,
                                     Qt::ToolBarArea area)
{
    if (bars_.count(id))
        return nullptr;
    auto* bar = new KitToolBar(id, title, this);
    bar->Load(buttons, commands_);
    connect(bar, &KitToolBar::CommandChosen, this, [this](UINT command) { ExecuteCommand(command); });
    addToolBar(area, bar);
    bars_[id] = bar;
    return bar;
}

KitToolBar* MainFrame::ToolBar(UINT id) const
{
    auto found = bars_.find(id);
    return found == bars_.end() ? nullptr : found->second;
}

ColorButton* MainFrame::PlaceColorButton(UINT barId, UINT commandId)
{
    KitToolBar* bar = ToolBar(barId);
    if (!bar || bar->IndexOf(commandId) < 0)
        return nullptr;
    const CommandEntry* entry = commands_.Find(commandId);
    auto* button = new ColorButton(commandId, entry ? entry->icon : QIcon(), bar);
    button->setToolTip(commands_.TooltipOf(commandId));
    bar->ReplaceButton(commandId, button);
    return button;
}

UndoRedoButton* MainFrame::PlaceUndoRedoButton(UINT barId, UINT commandId, UndoRedoButton::Kind kind)
{
    KitToolBar* bar = ToolBar(barId);
    if (!bar || bar->IndexOf(commandId) < 0)
        return nullptr;
    const CommandEntry* entry = commands_.Find(commandId);
    auto* button = new UndoRedoButton(commandId, kind, entry ? entry->icon : QIcon(), bar);
    button->setToolTip(commands_.TooltipOf(commandId));
    connect(button, &UndoRedoButton::CommandChosen, this, [this](UINT id) { ExecuteCommand(id); });
    bar->ReplaceButton(commandId, button);
    return button;
}

void MainFrame::RefreshCommandTexts()
{
    for (const auto& [id, bar] : bars_)
        bar->RefreshTexts(commands_);
    DecorateMenuItems(*menuBar());
}

bool MainFrame::IsBarShown(UINT id) const
{
    if (id == ID_VIEW_STATUS_BAR)
        return !status_->isHidden();
    if (KitToolBar* bar = ToolBar(id))
        return !bar->isHidden();
    return panes_->IsPaneShown(id);
}

bool MainFrame::ShowBar(UINT id, bool show)
{
    if (id == ID_VIEW_STATUS_BAR) {
        status_->setVisible(show);
        return true;
    }
    if (KitToolBar* bar = ToolBar(id)) {
        bar->setVisible(show);
        return true;
    }
    return panes_->ShowPane(id, show);
}

void MainFrame::SetAccelerators(AcceleratorTable table)
{
    accelerators_ = std::move(table);
    RefreshMenuBar();
}

bool MainFrame::IsEditFocused()
{
    return IsTextEdit(QApplication::focusWidget());
}

bool MainFrame::TranslateAccelerator(const QKeyEvent& event)
{
    const std::optional<UINT> command = accelerators_.Translate(event);
    if (!command)
        return false;
    // An editor open in place in the document's view (a task name's) keeps every key until it ends; a field
    // of a pane, and a cell's editor, which the command ends as Enter would before it runs, keep only the
    // keys they use.
    QWidget* focus = QApplication::focusWidget();
    const bool endedByCommand = InDockPane(focus) || win::AnyOpenEdit();
    if (IsTextEdit(focus) && (!endedByCommand || EditUsesKey(*focus, event)))
        return false;
    ExecuteCommand(*command);
    return true;
}

bool MainFrame::ExecuteCommand(UINT id)
{
    const CommandUpdate state = QueryCommand(id);
    if (!state.enabled)
        return false;
    const bool ran = (target_ && target_->OnCommand(id)) || FrameCommand(id);
    if (ran)
        emit CommandRun(id);
    RunIdleUpdate();
    return ran;
}

CommandUpdate MainFrame::QueryCommand(UINT id)
{
    CommandUpdate state;
    if (target_ && target_->OnUpdateCommand(id, state) && state.answered)
        return state;
    if (FrameUpdate(id, state))
        return state;
    if (target_ && target_->HasHandler(id))
        state.enabled = true;
    return state;
}

bool MainFrame::FrameCommand(UINT id)
{
    if (id == ID_VIEW_STATUS_BAR || (id == ID_VIEW_TOOLBAR && ToolBar(id)))
        return ShowBar(id, !IsBarShown(id));
    return false;
}

bool MainFrame::FrameUpdate(UINT id, CommandUpdate& state)
{
    if (id == ID_VIEW_STATUS_BAR || (id == ID_VIEW_TOOLBAR && ToolBar(id))) {
        state.Enable();
        state.SetCheck(IsBarShown(id) ? kChecked : kUnchecked);
        return true;
    }
    const int lockKey = id == ID_INDICATOR_CAPS   ? VK_CAPITAL
                        : id == ID_INDICATOR_NUM  ? VK_NUMLOCK
                        : id == ID_INDICATOR_SCRL ? VK_SCROLL
                                                  : 0;
    if (lockKey) {
        state.Enable(keyToggled_ && keyToggled_(lockKey));
        return true;
    }
    return false;
}

void MainFrame::RunIdleUpdate()
{
    for (const auto& [barId, bar] : bars_) {
        if (bar->isHidden())
            continue;
        for (UINT id : bar->Commands())
            bar->ApplyState(id, QueryCommand(id));
    }
    if (!status_->isHidden())
        for (UINT id : status_->Indicators())
            status_->SetIndicatorEnabled(id, QueryCommand(id).enabled);
}

QString MainFrame::ShortcutText(UINT id) const
{
    return accelerators_.KeyTextOf(id);
}

bool MainFrame::IsOwnWidget(const QWidget* widget) const
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at == this)
            return true;
    return false;
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // An editor open in place in the document's view keeps Alt keys: they do not reach the menu bar's
    // shortcuts. A pane's field keeps only those it uses; the others open the menu bar's menus.
    const bool altKeyInEdit = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
                              watched == QApplication::focusWidget() && IsOwnWidget(static_cast<QWidget*>(watched)) &&
                              IsEditFocused() && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
    const bool editKeepsAltKey = altKeyInEdit &&
                                 (!InDockPane(static_cast<QWidget*>(watched)) ||
                                  EditUsesKey(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)));
    if (event->type() == QEvent::ShortcutOverride && editKeepsAltKey) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        LeaveMenuBarAfterEscape(watched);
    // Keys reach the accelerators once, through the widget that has the focus
    // (or the frame itself when nothing has), before that widget sees them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        if ((focus ? widget == focus : widget == this) && IsOwnWidget(widget) && !QApplication::activePopupWidget())
            if (TranslateAccelerator(*static_cast<QKeyEvent*>(event)))
                return true;
    }
    // Alt and a character that opened no menu types nothing into a pane's field, as it does nothing elsewhere.
    if (event->type() == QEvent::KeyPress && altKeyInEdit && !editKeepsAltKey &&
        IsAltCharacter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::LeaveMenuBarAfterEscape(QObject* watched)
{
    // Escape closes a menu of the menu bar and, once the menu is gone, leaves the menu bar too: the keys go
    // back to the window that had them before the menu opened, not to the menu bar until a second Escape.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || !menuBar()->actions().contains(menu->menuAction()))
        return;
    QMetaObject::invokeMethod(
        this,
        [bar = QPointer<QMenuBar>(menuBar())] {
            if (bar && bar->hasFocus() && !QApplication::activePopupWidget()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar, &escape);
            }
        },
        Qt::QueuedConnection);
}

QByteArray MainFrame::SaveBarLayout() const
{
    BarLayoutRecord layout;
    for (DockPane* pane : panes_->Panes())
        layout.panes.push_back(
            {pane->Id(), pane->IsAutoHidden(), panes_->IsPaneShown(pane->Id()), int(pane->HomeArea())});
    layout.windowState = saveState(kLayoutVersion);
    return SealBarLayout(WriteBarLayout(layout));
}

bool MainFrame::RestoreBarLayout(const QByteArray& bytes)
{
    // The docking state's reader trusts its bytes: it sees only what this program sealed.
    std::wstring why;
    const std::optional<QByteArray> record = OpenBarLayout(bytes, &why);
    const std::optional<BarLayoutRecord> layout = record ? ReadBarLayout(*record) : std::nullopt;
    if (!layout) {
        FrameTrace(L"The stored bar layout is not used, " + (record ? std::wstring(L"its records are damaged") : why) +
                   L"; the default layout stays.");
        return false;
    }
    // Auto-hidden panes are pinned first, so the docking state places them all.
    for (DockPane* pane : panes_->Panes())
        panes_->SetAutoHide(pane->Id(), false);
    if (!restoreState(layout->windowState, kLayoutVersion))
        return false;
    for (const PaneRecord& record : layout->panes) {
        if (!panes_->Pane(record.id))
            continue;
        panes_->SetHomeArea(record.id, Qt::DockWidgetArea(record.area));
        panes_->ShowPane(record.id, record.shown);
        panes_->SetAutoHide(record.id, record.autoHidden);
    }
    return true;
}

} // namespace rux::frame
