#pragma once
// The main frame: a main window with a menu bar shown from a menu of handles,
// tool bars built from command ids, a status bar with indicator panes, docking
// panes that pin or auto-hide, and accelerators. Every command goes to the
// frame's command target; an idle pass asks the target for the state of every
// visible command and shows it on the buttons and panes, and a menu asks for
// its items' states as it opens. A disabled command is never run.
//
// While the keyboard focus is in a text edit of a docking pane, the keys the
// edit uses stay in it (typing, its clipboard and caret keys, its undo while
// it has a step of its own) and the accelerators of the other keys apply. An
// editor open in place in the document's view keeps every key until it ends.
// Alt and a letter in a pane's field opens the menu bar's menu, as it does
// outside edits, and types nothing; an editor open in place keeps it.

#include "platform/base/WinHandles.h"
#include "platform/frame/AcceleratorTable.h"
#include "platform/frame/CommandManager.h"
#include "platform/frame/CommandTarget.h"
#include "platform/frame/UndoRedoButton.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

class QKeyEvent;
class QTimer;

namespace rux::frame {

class ColorButton;
class DockPane;
class KitStatusBar;
class KitToolBar;
class PaneDocking;

// The standard show/hide commands of the first tool bar and the status bar,
// which the frame answers itself when its target does not.
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    CommandManager& Commands() { return commands_; }
    const CommandManager& Commands() const { return commands_; }
    // The target is not owned; null leaves every command disabled.
    void SetCommandTarget(ICommandTarget* target) { target_ = target; }

    // Shows the menu in the menu bar (the caller keeps it); null empties the bar.
    void SetMenu(HMENU menu);
    HMENU Menu() const { return menu_; }
    // Shows the menu again after it changed; while a hold is on, only notes that the bar is due.
    void RefreshMenuBar();
    // Keeps the menu bar as it is shown for its lifetime, and shows the menu once when the last hold ends, if
    // it changed meanwhile: a build that changes the menus many times (the window's creation, the add-ins'
    // commands and sheets) fills the bar once instead of at each change.
    class MenuBarHold {
    public:
        explicit MenuBarHold(MainFrame& frame);
        ~MenuBarHold();
        MenuBarHold(const MenuBarHold&) = delete;
        MenuBarHold& operator=(const MenuBarHold&) = delete;

    private:
        MainFrame& frame_;
    };
    // Asks for the state of every command item of the pop-up and its sub-menus and marks them.
    void UpdateMenuStates(HMENU popup);
    // Shows the pop-up at the screen point with its states brought up to date and
    // runs the chosen command; the command, 0 for none.
    UINT TrackPopupMenu(HMENU popup, const QPoint& screenPoint);

    KitToolBar* CreateToolBar(UINT id, const QString& title, const std::vector<UINT>& buttons,
                              Qt::ToolBarArea area = Qt::TopToolBarArea);
    KitToolBar* ToolBar(UINT id) const;
    // Puts a colour button or an undo/redo list button in place of the command's button on the bar.
    ColorButton* PlaceColorButton(UINT barId, UINT commandId);
    UndoRedoButton* PlaceUndoRedoButton(UINT barId, UINT commandId, UndoRedoButton::Kind kind);
    // Shows the command manager's texts and icons again on the bars.
    void RefreshCommandTexts();

    KitStatusBar* StatusPanes() const { return status_; }
    PaneDocking& Panes() { return *panes_; }
    const PaneDocking& Panes() const { return *panes_; }

    // Tool bars, the status bar (ID_VIEW_STATUS_BAR) and panes by id.
    bool IsBarShown(UINT id) const;
    bool ShowBar(UINT id, bool show);

    void SetAccelerators(AcceleratorTable table);
    const AcceleratorTable& Accelerators() const { return accelerators_; }
    // Runs the command of the key unless the text edit with the focus keeps it; true when a command ran.
    bool TranslateAccelerator(const QKeyEvent& event);
    // Whether the widget with the keyboard focus is a text edit.
    static bool IsEditFocused();

    // Runs the command unless its state says disabled; true when someone ran it.
    bool ExecuteCommand(UINT id);
    // The command's state: the target's answer, else the frame's own rules, else enabled
    // when the target has a handler for it, else disabled.
    CommandUpdate QueryCommand(UINT id);
    // Brings every visible button, control and indicator pane up to date.
    void RunIdleUpdate();
    // Whether a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) is on; for the indicator panes.
    void SetKeyToggleSource(std::function<bool(int virtualKey)> source) { keyToggled_ = std::move(source); }

    // The layout sealed in its envelope.
    QByteArray SaveBarLayout() const;
    // False for bytes not sealed by this program or damaged, which leave the
    // layout as it is and are noted in the trace.
    bool RestoreBarLayout(const QByteArray& bytes);

signals:
    void CommandRun(UINT id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeaveMenuBarAfterEscape(QObject* watched);
    bool FrameCommand(UINT id);
    bool FrameUpdate(UINT id, CommandUpdate& state);
    QString ShortcutText(UINT id) const;
    // Gives menu items their commands' status texts and icons.
    void DecorateMenuItems(QWidget& menuView);
    bool IsOwnWidget(const QWidget* widget) const;

    CommandManager commands_;
    ICommandTarget* target_ = nullptr;
    HMENU menu_ = nullptr;
    int menuBarHolds_ = 0;
    bool menuBarDue_ = false; // a refresh came during a hold
    std::map<UINT, KitToolBar*> bars_;
    KitStatusBar* status_;
    PaneDocking* panes_;
    AcceleratorTable accelerators_;
    QTimer* idle_;
    std::function<bool(int)> keyToggled_;
};

} // namespace rux::frame
