// The bars' and panes' layout from one run to the next, and a stored layout
// that is damaged.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "common/settings/ApplicationProfile.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"

namespace rux::shell::testing {

namespace {

void Restart(std::unique_ptr<GanttApplication>& application)
{
    application->OnAppExit();
    application->ExitInstance();
    application = std::make_unique<GanttApplication>();
}

} // namespace

TEST_F(ShellTest, ThePanesAreWhereTheUserLeftThemAtTheNextStart)
{
    ASSERT_TRUE(Start());
    frame::PaneDocking& panes = Frame().Window().Panes();
    ASSERT_FALSE(panes.IsPaneShown(kHelpPane));
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kHelpPane));
    ASSERT_TRUE(panes.IsPaneShown(kHelpPane));

    Restart(application);
    ASSERT_TRUE(Start());
    frame::PaneDocking& again = Frame().Window().Panes();
    EXPECT_TRUE(again.IsPaneShown(kHelpPane));
    EXPECT_FALSE(again.Pane(kHelpPane)->IsAutoHidden());
}

TEST_F(ShellTest, ADamagedStoredLayoutGivesTheDefaultLayout)
{
    const common::ApplicationProfile profile(L"Rux20", L"RuxGanttDisplay");
    const std::vector<BYTE> damaged(722, 0x5a);
    ASSERT_TRUE(profile.WriteProfileBinary(L"BarState", L"RuxGanttDisplay", damaged));
    ASSERT_TRUE(Start());
    frame::PaneDocking& panes = Frame().Window().Panes();
    EXPECT_FALSE(panes.IsPaneShown(kHelpPane));
    EXPECT_TRUE(panes.Pane(kTaskInfoPane)->IsAutoHidden());
}

} // namespace rux::shell::testing
