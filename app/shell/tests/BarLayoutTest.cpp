// The bars' and panes' layout from one run to the next, a stored layout
// that is damaged, and a drop from one pane into another.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/taskui/templates/RuxTemplateBar.h"

#include "common/settings/ApplicationProfile.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"
#include "platform/ink/control/InkSettings.h"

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

namespace rux::shell::testing {

// A background dragged from the template bar onto the ink note reaches the
// note pane's ink control, which keeps it as the notes' background.
TEST_F(ShellTest, ABackgroundDroppedOnTheInkNoteReachesTheNotePane)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kTaskNotePane));
    ASSERT_TRUE(Frame().Window().ExecuteCommand(kTemplatePane));
    ASSERT_NE(Frame().NotePane(), nullptr);
    ASSERT_NE(Frame().TemplateBar(), nullptr);
    const std::wstring picture = L"/backgrounds/paper.png";
    Frame().TemplateBar()->ApplyNotesBackground(templates::TemplateListItem{picture, L"Paper", L"", {}});
    EXPECT_EQ(ink::ReadInkSetting(ink::kNotesBackgroundSetting), picture);
}

} // namespace rux::shell::testing
