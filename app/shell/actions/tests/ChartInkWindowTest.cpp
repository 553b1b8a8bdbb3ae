// The chart host view's real ink window in pen mode: a new task opens it, and
// its ink becomes the task's name when the focus leaves the window, in one
// undo step; a click on the window's own tool bar commits nothing.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/frame/GanttMainFrame.h"

#include "platform/ink/control/IInkControl.h"
#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

#include <QApplication>

namespace rux::shell::testing {

namespace {

class ChartInkWindowTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("libruxink.so");
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        tree->DeleteAllTasks();
        penMode = Central().PenMode();
        Central().SetPenMode(true);
    }
    void TearDown() override
    {
        Central().SetPenMode(penMode);
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    CComPtr<ITaskTree> tree;
    bool penMode = false;
};

TEST_F(ChartInkWindowTest, InkIsCommittedWhenTheFocusLeavesTheWindowNotInsideIt)
{
    ink::IInkControl* ink = Frame().InkControl();
    ASSERT_NE(ink, nullptr);
    HWND window = ink->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));

    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L""), &task), S_OK);
    ASSERT_TRUE(IsWindowVisible(window));
    const std::wstring written = ink::EncodeInkText({ink::InkStroke{{{0, 0}, {2650, 1325}}, 0, 53, {}}});
    ASSERT_EQ(ink->LoadInk(written), S_OK);
    Chart()->ClearUndoRedo();

    SetFocus(window);
    // A click on the window's own tool bar (a width, then erasing) commits nothing.
    EXPECT_TRUE(ink->RunCommand(ink::kCmdVeryFine + 2));
    EXPECT_TRUE(ink->RunCommand(ink::kCmdTabletErase));
    QApplication::processEvents();
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(IsWindowVisible(window));
    SetFocus(Frame().Handle());
    QApplication::processEvents();

    VARIANT_BOOL handwritten = VARIANT_FALSE;
    CComBSTR data;
    task->get_BitmappedTask(&handwritten);
    task->get_TabletData(&data);
    EXPECT_EQ(handwritten, VARIANT_TRUE);
    EXPECT_EQ(std::wstring(data), written);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(ChartInkWindowTest, PenModeIsOfferedWithTheInkWindow)
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    RuxCheckState check = csUnchecked;
    ASSERT_EQ(static_cast<IActionHandler&>(Central()).OnUpdateViewPenMode(&enabled, &check), S_OK);
    EXPECT_EQ(enabled, VARIANT_TRUE);
    EXPECT_EQ(check, csChecked);
}

} // namespace

} // namespace rux::shell::testing
