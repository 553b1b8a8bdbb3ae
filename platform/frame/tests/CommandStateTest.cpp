/*
 * Checks how the states a command target gives reach the menus, tool buttons and status panes, and
 * that these states decide whether a command runs. Each test scripts the rules of a SampleFrame's
 * target, lets the frame refresh itself, and then compares what is shown, or the list of commands
 * the target ran. Tool buttons and indicators take new states in RunIdleUpdate, while menu items
 * are refreshed through OpenMenus, so a test calls the one it needs before looking.
 */
#include "platform/frame/tests/FrameFixture.h"

#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/PopupMenu.h"
#include "platform/menus/QtMenuView.h"
#include "platform/win/messages/VirtualKeys.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using namespace rux::frame;
using namespace rux::frame::testing;

// Searches the menu bar depth first and returns the item that carries the command, or null. An
// action that opens a sub-menu is searched but not returned itself, so the result is an item a
// user could choose.
QAction* MenuBarAction(MainFrame& frame, UINT id)
{
    // Held in a std::function because the lambda calls itself; it takes a QWidget since the bar
    // and its popups both list their actions that way.
    std::function<QAction*(QWidget&)> find = [&](QWidget& view) -> QAction* {
        for (QAction* action : view.actions()) {
            if (rux::menus::QtMenuView::CommandOf(action) == id && !action->menu())
                return action;
            if (action->menu())
                if (QAction* inner = find(*action->menu()))
                    return inner;
        }
        return nullptr;
    };
    return find(*frame.menuBar());
}

// Sends the signal Qt emits before a popup opens, so that the frame's handlers run without a popup
// on screen. It covers the top-level popups, not the ones nested in them.
void OpenMenus(MainFrame& frame)
{
    for (QAction* action : frame.menuBar()->actions())
        if (QMenu* popup = action->menu())
            emit popup->aboutToShow();
}

TEST(CommandStateTest, StatesReachMenuItemsAndToolButtons)
{
    SampleFrame sample;
    struct Row {
        const char* what;
        UINT id;
        StateRule rule;
        bool enabled;
        bool checked;
    };
    // The rules read answered, enabled, check, hasHandler. In the last two rows the target gives
    // no answer, so whether it has a handler decides: kUndo comes out enabled and kRedo disabled.
    const Row rows[] = {
        {"enabled", kNew, {true, true, kUnchecked, true}, true, false},
        {"disabled", kOpen, {true, false, kUnchecked, true}, false, false},
        {"checked", kSave, {true, true, kChecked, true}, true, true},
        {"indeterminate shows checked", kCut, {true, true, kIndeterminate, true}, true, true},
        {"unanswered with a handler", kUndo, {false, false, kUnchecked, true}, true, false},
        {"unanswered without a handler", kRedo, {false, false, kUnchecked, false}, false, false},
    };
    for (const Row& row : rows)
        sample.target.rules[row.id] = row.rule;
    sample.frame->show();
    sample.frame->RunIdleUpdate();
    OpenMenus(*sample.frame);

    KitToolBar* bar = sample.frame->ToolBar(kStandardBar);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const CommandUpdate state = sample.frame->QueryCommand(row.id);
        EXPECT_EQ(state.enabled, row.enabled);
        // The state is read from the native menu and then from the Qt item made for it, as the two
        // have to agree.
        const UINT menuState = GetMenuState(sample.menu, row.id, MF_BYCOMMAND);
        EXPECT_EQ((menuState & MF_GRAYED) == 0, row.enabled);
        EXPECT_EQ((menuState & MF_CHECKED) != 0, row.checked);
        QAction* item = MenuBarAction(*sample.frame, row.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isEnabled(), row.enabled);
        EXPECT_EQ(item->isChecked(), row.checked);
        QWidget* button = bar->WidgetOf(row.id);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isEnabled(), row.enabled);
        if (row.id != kUndo) { // the undo list button shows no check
            EXPECT_EQ(bar->ActionOf(row.id)->isChecked(), row.checked);
        }
    }
    // The tool button shows an indeterminate state as a plain check; this property tells the two
    // apart.
    EXPECT_TRUE(bar->ActionOf(kCut)->property("rux.indeterminate").toBool());

    // A state that changes shows at the next idle pass.
    sample.target.rules[kNew].enabled = false;
    sample.frame->RunIdleUpdate();
    EXPECT_FALSE(bar->ActionOf(kNew)->isEnabled());
}

TEST(CommandStateTest, ADisabledCommandNeverRuns)
{
    SampleFrame sample;
    sample.target.rules[kNew] = {true, true};
    // The rule keeps its default handler, so the target would record kOpen if asked to run it; an
    // empty list proves that the frame stopped the command first.
    sample.target.rules[kOpen] = {true, false};
    sample.target.rules[kRedo] = {false, false, kUnchecked, true}; // runs: a handler and no rule
    sample.frame->show();
    sample.frame->RunIdleUpdate();

    struct Row {
        const char* how;
        std::function<void()> act;
        std::vector<UINT> ran;
    };
    KitToolBar* bar = sample.frame->ToolBar(kStandardBar);
    const Row rows[] = {
        {"tool button", [&] { bar->ActionOf(kNew)->trigger(); }, {kNew}},
        {"disabled tool button", [&] { bar->ActionOf(kOpen)->trigger(); }, {}},
        {"menu item", [&] { MenuBarAction(*sample.frame, kNew)->trigger(); }, {kNew}},
        {"disabled command by id", [&] { sample.frame->ExecuteCommand(kOpen); }, {}},
        {"command without a rule but with a handler", [&] { sample.frame->ExecuteCommand(kRedo); }, {kRedo}},
        {"unknown command", [&] { sample.frame->ExecuteCommand(9999); }, {}},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so that the list holds what this one action ran.
        sample.target.ran.clear();
        row.act();
        EXPECT_EQ(sample.target.ran, row.ran) << row.how;
    }
}

TEST(CommandStateTest, StandardBarCommandsAndIndicators)
{
    SampleFrame sample;
    bool capsOn = true;
    // The lambda refers to capsOn, so changing the variable acts as a key press that the next idle
    // pass picks up. Every other key reads as off, which leaves the NUM pane blank.
    sample.frame->SetKeyToggleSource([&](int key) { return key == VK_CAPITAL && capsOn; });
    sample.frame->show();
    sample.frame->RunIdleUpdate();
    EXPECT_EQ(sample.frame->StatusPanes()->ShownText(ID_INDICATOR_CAPS), "CAP");
    EXPECT_EQ(sample.frame->StatusPanes()->ShownText(ID_INDICATOR_NUM), "") << "disabled panes show blank";
    capsOn = false;
    sample.frame->RunIdleUpdate();
    EXPECT_EQ(sample.frame->StatusPanes()->ShownText(ID_INDICATOR_CAPS), "");

    // The tool bar and status bar commands are the frame's own when the target has none.
    EXPECT_EQ(sample.frame->QueryCommand(kStandardBar).check, kChecked);
    EXPECT_TRUE(sample.frame->ExecuteCommand(kStandardBar));
    EXPECT_FALSE(sample.frame->IsBarShown(kStandardBar));
    EXPECT_EQ(sample.frame->QueryCommand(kStandardBar).check, kUnchecked);
    EXPECT_TRUE(sample.frame->ExecuteCommand(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(sample.frame->IsBarShown(ID_VIEW_STATUS_BAR));
    // A target that answers the command takes it over.
    sample.target.rules[kStandardBar] = {true, false};
    // The target's answer is "disabled", so nothing runs. Had the frame still used its own
    // handling, the hidden bar would have been shown again.
    EXPECT_FALSE(sample.frame->ExecuteCommand(kStandardBar));
    EXPECT_FALSE(sample.frame->IsBarShown(kStandardBar));
}

// Stands in for the user at a popup: it returns the first action that is enabled and no separator,
// or null when there is none, without opening the menu.
class ChooseFirstEnabled : public rux::menus::IPopupMenuDriver {
public:
    QAction* Run(QMenu& menu, const QPoint&) override
    {
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled())
                return action;
        return nullptr;
    }
};

TEST(CommandStateTest, APopupShowsCurrentStatesAndRunsTheChoice)
{
    SampleFrame sample;
    sample.target.rules[kUndo] = {true, false};
    sample.target.rules[kRedo] = {true, true, kChecked};
    // Positions count from zero: File is 0, Edit is 1.
    HMENU edit = GetSubMenu(sample.menu, 1);
    ChooseFirstEnabled driver;
    rux::menus::ScopedPopupMenuDriver scoped(driver);
    // The frame was not shown and no idle pass ran, so TrackPopupMenu itself has to bring the
    // states up to date before the driver looks.
    EXPECT_EQ(sample.frame->TrackPopupMenu(edit, QPoint(10, 10)), kRedo) << "the greyed first item is passed over";
    EXPECT_EQ(sample.target.ran, std::vector<UINT>{kRedo});
    // The whole value is compared, so a grey flag left beside the check would fail too.
    EXPECT_EQ(GetMenuState(edit, kRedo, MF_BYCOMMAND), MF_CHECKED);
}

// While the menu bar is held, the menu's changes wait: the last hold's end shows them, once.
TEST(CommandStateTest, AHeldMenuBarShowsTheChangedMenuWhenTheLastHoldEnds)
{
    SampleFrame sample;
    constexpr UINT kAdded = 40123;
    QMenuBar& bar = *sample.frame->menuBar();
    const QList<QAction*> before = bar.actions();
    {
        const MainFrame::MenuBarHold outer(*sample.frame);
        ASSERT_TRUE(AppendMenuW(sample.menu, MF_STRING, kAdded, L"Added"));
        sample.frame->RefreshMenuBar();
        {
            const MainFrame::MenuBarHold inner(*sample.frame);
            // A refresh asked for under the inner hold has to wait for the outer one as well.
            sample.frame->RefreshMenuBar();
        }
        EXPECT_EQ(bar.actions(), before) << "the inner hold's end leaves the bar while the outer one lasts";
        EXPECT_EQ(MenuBarAction(*sample.frame, kAdded), nullptr);
    }
    EXPECT_NE(MenuBarAction(*sample.frame, kAdded), nullptr);
    // Only the size of the old list is used here, since its actions may be gone after the refill.
    EXPECT_EQ(bar.actions().size(), before.size() + 1);

    // A hold with no refresh asked for leaves the bar as it was filled.
    const QList<QAction*> filled = bar.actions();
    {
        const MainFrame::MenuBarHold hold(*sample.frame);
    }
    // Comparing pointers rather than texts also catches a refill that makes new actions with the
    // same labels.
    EXPECT_EQ(bar.actions(), filled);
}

TEST(CommandStateTest, MenusShowTheKeysOfTheirCommands)
{
    SampleFrame sample;
    OpenMenus(*sample.frame);
    struct Row {
        UINT id;
        QString key;
    };
    // The key follows a tab in the item's text, so a text without a tab, as for kSave, gives an
    // empty section. kUndo has two accelerators, and the one listed first, Ctrl+Z, is shown.
    for (const Row& row : {Row{kNew, "Ctrl+N"}, Row{kUndo, "Ctrl+Z"}, Row{kRefresh, "F5"}, Row{kSave, ""}}) {
        QAction* item = MenuBarAction(*sample.frame, row.id);
        ASSERT_TRUE(item);
        const QString text = item->text();
        EXPECT_EQ(text.section('\t', 1), row.key) << text.toStdString();
    }
    // The prompt set by the fixture is split at its line break: the first part becomes the status
    // tip, the second the tool tip.
    EXPECT_EQ(MenuBarAction(*sample.frame, kNew)->statusTip(), "Creates a new project");
    EXPECT_EQ(sample.frame->ToolBar(kStandardBar)->ActionOf(kNew)->toolTip(), "New project");
    EXPECT_EQ(sample.frame->ToolBar(kStandardBar)->ActionOf(kOpen)->toolTip(), "Open…") << "the menu text serves";
}

} // namespace
