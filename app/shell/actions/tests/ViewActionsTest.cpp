// The View menu's switches of the task tree and the adapter: each command
// flips its switch, its check mark follows, the adapter hears what it must,
// and the undo history is emptied where the switch changes what undo would
// restore.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"

namespace rux::shell::testing {

class ViewActionsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Central().IsDocumentOpen());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    }
    void TearDown() override
    {
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }
    frame::CommandUpdate State(UINT id) { return Frame().Window().QueryCommand(id); }
    bool Run(UINT id) { return Frame().Window().ExecuteCommand(id); }
    // One step in the undo history, so a test sees whether a command empties it.
    void MakeUndoStep()
    {
        Chart()->ClearUndoRedo();
        ASSERT_TRUE(Run(kTaskNew));
        ASSERT_EQ(UndoSteps(), 1);
    }
    size_t Calls(const std::wstring& call)
    {
        const std::wstring calls = AdapterCalls();
        size_t count = 0;
        for (size_t at = calls.find(call + L"\n"); at != std::wstring::npos; at = calls.find(call + L"\n", at + 1))
            ++count;
        return count;
    }

    CComPtr<ITaskTree> tree;
};

TEST_F(ViewActionsTest, DateSwitchesFlipWithTheirCheckMarkAndEmptyTheUndoHistory)
{
    struct Case {
        UINT id;
        HRESULT (ITaskTree::*get)(VARIANT_BOOL*);
        HRESULT (ITaskTree::*put)(VARIANT_BOOL);
        bool toldToAdapter;
    };
    const Case cases[] = {
        {kViewAutocorrect, &ITaskTree::get_AutocorrectTaskDates, &ITaskTree::put_AutocorrectTaskDates, true},
        {kViewAutoAlign, &ITaskTree::get_AutoAlign, &ITaskTree::put_AutoAlign, false},
    };
    for (const Case& c : cases) {
        for (VARIANT_BOOL start : {VARIANT_FALSE, VARIANT_TRUE}) {
            tree->put_AutocorrectTaskDates(VARIANT_TRUE); // aligning needs autocorrected dates
            ((*tree).*c.put)(start);
            EXPECT_EQ(State(c.id).check, start == VARIANT_TRUE ? frame::kChecked : frame::kUnchecked) << c.id;
            EXPECT_TRUE(State(c.id).enabled) << c.id;
            MakeUndoStep();
            const size_t told = Calls(L"FilePropertiesUpdate");
            EXPECT_TRUE(Run(c.id));
            VARIANT_BOOL now = VARIANT_FALSE;
            ((*tree).*c.get)(&now);
            EXPECT_EQ(now, start == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE) << c.id;
            EXPECT_EQ(State(c.id).check, now == VARIANT_TRUE ? frame::kChecked : frame::kUnchecked) << c.id;
            EXPECT_EQ(Calls(L"FilePropertiesUpdate") - told, c.toldToAdapter ? 1u : 0u) << c.id;
            EXPECT_EQ(UndoSteps(), 0) << c.id;
        }
    }
    // Without autocorrected dates auto-align cannot be chosen; its mark still shows the switch.
    tree->put_AutoAlign(VARIANT_TRUE);
    tree->put_AutocorrectTaskDates(VARIANT_TRUE);
    EXPECT_TRUE(Run(kViewAutocorrect));
    EXPECT_FALSE(State(kViewAutoAlign).enabled);
    EXPECT_EQ(State(kViewAutoAlign).check, frame::kChecked);
    EXPECT_TRUE(Run(kViewAutocorrect));
    EXPECT_TRUE(State(kViewAutoAlign).enabled);
}

TEST_F(ViewActionsTest, ColourModesAreChosenOneAtATimeTellTheAdapterAndEmptyTheUndoHistory)
{
    // The task tree keeps one colour mode: each command chooses its own, the marks follow.
    const UINT modes[] = {kViewTextColors, kViewLineColors, kViewBrushColors};
    for (UINT chosen : {kViewLineColors, kViewBrushColors, kViewTextColors, kViewTextColors}) {
        MakeUndoStep();
        const size_t told = Calls(L"FilePropertiesUpdate");
        EXPECT_TRUE(Run(chosen));
        for (UINT mode : modes) {
            EXPECT_TRUE(State(mode).enabled) << mode;
            EXPECT_EQ(State(mode).check, mode == chosen ? frame::kChecked : frame::kUnchecked) << chosen << " " << mode;
        }
        EXPECT_EQ(Calls(L"FilePropertiesUpdate") - told, 1u) << chosen;
        EXPECT_EQ(UndoSteps(), 0) << chosen;
    }
}

TEST_F(ViewActionsTest, AdapterSwitchesFlipWhatTheAdapterHoldsAndEmptyTheUndoHistory)
{
    IGanttAdapter* adapter = Central().CurrentAdapter();
    ASSERT_NE(adapter, nullptr);
    // The filter's mark shows that the rules filter tasks out: it is checked while filtered tasks are excluded.
    EXPECT_EQ(State(kViewFilter).check, frame::kUnchecked);
    EXPECT_TRUE(State(kViewFilter).enabled);
    MakeUndoStep();
    EXPECT_TRUE(Run(kViewFilter));
    VARIANT_BOOL include = VARIANT_TRUE;
    adapter->get_IncludeFiltered(&include);
    EXPECT_EQ(include, VARIANT_FALSE);
    EXPECT_EQ(State(kViewFilter).check, frame::kChecked);
    EXPECT_EQ(UndoSteps(), 0);

    EXPECT_EQ(State(kViewAutoDepend).check, frame::kUnchecked);
    MakeUndoStep();
    EXPECT_TRUE(Run(kViewAutoDepend));
    VARIANT_BOOL automatic = VARIANT_FALSE;
    adapter->get_AutoDependencies(&automatic);
    EXPECT_EQ(automatic, VARIANT_TRUE);
    EXPECT_EQ(State(kViewAutoDepend).check, frame::kChecked);
    EXPECT_EQ(UndoSteps(), 0);

    // Refresh reloads from a host application: offered only while one is connected.
    EXPECT_FALSE(State(kViewRefresh).enabled);
    Central().SetStandaloneMode(false);
    EXPECT_TRUE(State(kViewRefresh).enabled);
    Central().SetStandaloneMode(true);
    MakeUndoStep();
    EXPECT_EQ(Central().OnViewRefresh(), S_OK);
    EXPECT_EQ(Calls(L"Refresh"), 1u);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(ViewActionsTest, WithoutAnOpenDocumentTheSwitchesAreOffAndCriticalPathKeepsTheUndoHistory)
{
    // The critical path only changes what is drawn: the undo history stays.
    MakeUndoStep();
    EXPECT_TRUE(Run(kViewCriticalPath));
    EXPECT_EQ(UndoSteps(), 1);
    // The sortable sheet is never offered.
    EXPECT_FALSE(State(kViewSortable).enabled);
    EXPECT_EQ(Central().OnViewSortable(), S_OK);

    ASSERT_EQ(Central().CurrentAdapter()->FileClose(), S_OK);
    ASSERT_FALSE(Central().IsDocumentOpen());
    for (UINT id : {kViewAutocorrect, kViewAutoAlign, kViewTextColors, kViewLineColors, kViewBrushColors, kViewRefresh,
                    kViewFilter}) {
        EXPECT_FALSE(State(id).enabled) << id;
        EXPECT_EQ(State(id).check, frame::kUnchecked) << id;
    }
    EXPECT_TRUE(State(kViewAutoDepend).enabled);
    EXPECT_EQ(State(kViewAutoDepend).check, frame::kUnchecked);
}

} // namespace rux::shell::testing
