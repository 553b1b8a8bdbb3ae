// The add-ins dialog: what it lists and checks, the description of the chosen
// add-in, and OK switching add-ins off and on again while the program runs.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/AddinsDialog.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"

#include <functional>

namespace rux::shell::testing {

namespace {

using dialogs::Dialog;
using dialogs::DialogOf;
using dialogs::ScopedModalRunner;

struct Shown {
    std::wstring caption;
    std::vector<std::wstring> names;
    std::vector<int> checks;
    std::vector<std::wstring> descriptions; // after choosing each row in turn
};

// Runs View > Add-ins, records what the dialog shows, lets act change it and
// ends it with the button.
Shown RunAddinsDialog(GanttMainFrame& frame, const std::function<void(Dialog&)>& act, int button)
{
    Shown shown;
    ScopedModalRunner runner([&](QWidget& window) {
        Dialog& dialog = *DialogOf(&window);
        shown.caption = window.windowTitle().toStdWString();
        QWidget* list = dialog.Item(AddinsDialog::kListId);
        for (int row = 0; row < dialogs::ItemCount(list); ++row) {
            shown.names.push_back(dialogs::ItemText(list, row));
            shown.checks.push_back(dialogs::ItemCheck(list, row));
        }
        for (int row = 0; row < dialogs::ItemCount(list); ++row) {
            dialogs::SetCurrentIndex(list, row);
            dialog.SendCommand(AddinsDialog::kListId, LBN_SELCHANGE);
            shown.descriptions.push_back(dialog.ItemText(AddinsDialog::kDescriptionId));
        }
        act(dialog);
        dialog.ClickItem(button);
    });
    EXPECT_TRUE(frame.Window().ExecuteCommand(kViewAddins));
    return shown;
}

std::function<void(Dialog&)> SetCheck(int row, int state)
{
    return [row, state](Dialog& dialog) { dialogs::SetItemCheck(dialog.Item(AddinsDialog::kListId), row, state); };
}

} // namespace

TEST_F(ShellTest, AnAddinSwitchedOffAfterAFailureCanBeSwitchedOnAgainAndOffAgain)
{
    // Off since an earlier start failed to connect it: the per-user entry says so.
    ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.Addin", 0, L"Adds two tasks at once.");
    ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.FailingAddin", 1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Central().Addins().size(), 2u);
    ASSERT_EQ(Central().Addins()[0].progId, L"RuxShellTest.Addin");
    EXPECT_TRUE(Central().Commands().empty());
    dialogs.messages.clear();

    // Cancel changes nothing, but the task view is shown again.
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kViewResources));
    Shown shown = RunAddinsDialog(Frame(), SetCheck(0, BST_CHECKED), IDCANCEL);
    EXPECT_EQ(shown.caption, L"Add-ins");
    EXPECT_EQ(shown.names, (std::vector<std::wstring>{L"RuxShellTest.Addin name", L"RuxShellTest.FailingAddin name"}));
    EXPECT_EQ(shown.checks, (std::vector<int>{BST_UNCHECKED, BST_UNCHECKED}));
    EXPECT_EQ(shown.descriptions, (std::vector<std::wstring>{L"Adds two tasks at once.", L""}));
    EXPECT_FALSE(Central().Addins()[0].connected);
    RuxGanttChartView view = gcResourcesView;
    Chart()->get_CurrentView(&view);
    EXPECT_EQ(view, gcTasksView);

    // On: connected, its command made, and the next start loads it.
    RunAddinsDialog(Frame(), SetCheck(0, BST_CHECKED), IDOK);
    EXPECT_TRUE(Central().Addins()[0].connected);
    EXPECT_FALSE(Central().Addins()[0].toggle);
    EXPECT_EQ(Central().Addins().size(), 2u); // the record is reused
    EXPECT_EQ(Central().Commands().size(), 1u);
    EXPECT_EQ(ReadAddinLoadBehavior(L"RuxShellTest.Addin"), 1u);
    EXPECT_TRUE(dialogs.messages.empty());

    // Off again: disconnected, its command gone, off at the next start; a failing one stays off with its message.
    shown = RunAddinsDialog(
        Frame(),
        [](Dialog& dialog) {
            SetCheck(0, BST_UNCHECKED)(dialog);
            SetCheck(1, BST_CHECKED)(dialog);
        },
        IDOK);
    EXPECT_EQ(shown.checks, (std::vector<int>{BST_CHECKED, BST_UNCHECKED}));
    EXPECT_FALSE(Central().Addins()[0].connected);
    EXPECT_TRUE(Central().Commands().empty());
    EXPECT_EQ(ReadAddinLoadBehavior(L"RuxShellTest.Addin"), 0u);
    EXPECT_FALSE(Central().Addins()[1].connected);
    EXPECT_EQ(ReadAddinLoadBehavior(L"RuxShellTest.FailingAddin"), 0u);
    EXPECT_EQ(dialogs.messages, std::vector<std::wstring>{L"Failed to load addon"});
}

} // namespace rux::shell::testing
