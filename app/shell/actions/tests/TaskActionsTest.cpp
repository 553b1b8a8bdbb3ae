// The Task commands on a small tree: where new tasks go, delete with the
// user's answer, moves over filtered tasks, indent and outdent, link chains,
// moving the project's start, the enable rules and one undo step per command.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/TaskActions.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/taskui/notes/HyperlinkDialog.h"
#include "app/taskui/startdate/ProjectStartDateDialog.h"
#include "platform/choosers/ChooserServices.h"
#include "platform/choosers/tests/ScriptedColorDialog.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/WindowApi.h"

#include <QApplication>

#include <cmath>
#include <map>

namespace rux::shell::testing {

// Runs the shell's task command handlers on a real chart and reads the outcome back as plain text
// and undo steps. A typical test builds a tree by name, clicks rows to select them, clears the
// undo history, calls the handler on Central() and compares the outline or the links with an
// expected string. Table-driven tests mostly share one tree across their rows, so a row has to
// leave the tree as it found it, usually by undoing its own step. Clearing the history just before
// the command matters, because the step counts cover everything recorded since.
class TaskActionsTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture must start the shell before there is a document to take the tree from.
        // Emptying the tree lets the outlines be compared whole, and clearing the history
        // afterwards keeps the deletion out of the step counts.
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Central().IsDocumentOpen());
        ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
        tree->DeleteAllTasks();
        Chart()->ClearUndoRedo();
    }
    void TearDown() override
    {
        // The tree pointer is let go and the document marked unmodified while the shell still
        // exists; the base teardown comes last.
        tree.Release();
        Central().put_IsModified(VARIANT_FALSE);
        ShellTest::TearDown();
    }

    // Adds a task under the named parent ("" for the top level).
    CComPtr<ITask> Add(const std::wstring& name, const std::wstring& parent = L"")
    {
        CComPtr<ITask> task;
        // Parent ID 0 means the top level, and -1 places the task after its existing siblings. A
        // named parent must already be in the tree: Id returns 0 for an unknown name, so the task
        // would land at the top level beside a recorded failure.
        tree->AddTask(parent.empty() ? 0 : Id(parent), -1, CComBSTR(name.c_str()), &task);
        return task;
    }
    // A, with subtasks A1 and A2, then B and C; no undo history.
    void BuildTree()
    {
        // Parents come before their subtasks, since Add looks the parent up by name.
        for (const auto& [name, parent] : std::vector<std::pair<std::wstring, std::wstring>>{
                 {L"A", L""}, {L"A1", L"A"}, {L"A2", L"A"}, {L"B", L""}, {L"C", L""}})
            Add(name, parent);
        Chart()->ClearUndoRedo();
    }
    // An unknown name records a failure without stopping the test and gives null, so callers that
    // use the result directly need the task to exist.
    CComPtr<ITask> Task(const std::wstring& name)
    {
        if (CComPtr<ITask> task = TaskNamed(name))
            return task;
        ADD_FAILURE() << "no task named " << std::string(name.begin(), name.end());
        return nullptr;
    }
    LONG Id(const std::wstring& name)
    {
        LONG id = 0;
        if (CComPtr<ITask> task = Task(name))
            task->get_ID(&id);
        return id;
    }
    // The tree as text: "A(A1,A2),B,C".
    std::wstring Outline() { return Outline(nullptr); }
    // Walks the tree depth first; a null parent starts at the root tasks. Brackets appear only
    // around existing subtasks, and an unnamed task adds nothing but its comma, so a nameless
    // fourth root gives "A(A1,A2),B,C,". Filtered tasks are listed too, which the move tests rely
    // on.
    std::wstring Outline(ITask* parent)
    {
        CComPtr<ITasks> list;
        if (parent)
            parent->get_Subtasks(&list);
        else
            tree->get_RootTasks(&list);
        LONG count = 0;
        list->get_Count(&count);
        std::wstring text;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            CComBSTR name;
            list->Item(index, &task);
            task->get_Name(&name);
            text += (index ? L"," : L"") + std::wstring(name ? name : L"");
            CComPtr<ITasks> subtasks;
            LONG below = 0;
            task->get_Subtasks(&subtasks);
            subtasks->get_Count(&below);
            if (below > 0)
                text += L"(" + Outline(task) + L")";
        }
        return text;
    }
    // Clicks the tasks' rows in the tree, the first alone and the rest with Ctrl.
    void Select(const std::vector<std::wstring>& names)
    {
        if (names.empty())
            ClickTaskTree(400); // below the last row: clears the selection
        bool first = true;
        // The click order is kept, because linking chains tasks in the order they were selected.
        for (const std::wstring& name : names) {
            ClickTask(Task(name), !first);
            first = false;
        }
        // Lets pending events from the clicks be handled before a command reads the selection.
        QApplication::processEvents();
    }
    // Gives "-" when the chart reports no single selected task, which keeps that apart from a
    // selected task with an empty name.
    std::wstring SelectedName()
    {
        CComPtr<ITask> task;
        CComBSTR name;
        if (Chart()->get_SelectedTask(&task) != S_OK)
            return L"-";
        task->get_Name(&name);
        return name ? std::wstring(name) : std::wstring();
    }
    std::wstring LastUndoCaption()
    {
        CComBSTR caption;
        // Step 1 is the most recent one, the same step that Undo(1) takes back.
        Chart()->GetUndoActionCaption(1, &caption);
        return caption ? std::wstring(caption) : std::wstring();
    }
    // The command ran as exactly one undo step of that caption, and undoing it gives the outline back.
    void ExpectOneUndoStep(const std::wstring& caption, const std::wstring& before)
    {
        // Counts the whole history, so the caller must have cleared it right before the command.
        // An empty caption skips only the caption check.
        EXPECT_EQ(UndoSteps(), 1);
        if (!caption.empty()) {
            EXPECT_EQ(LastUndoCaption(), Central().Tr(caption));
        }
        // Besides proving the undo, this puts the tree back for the next row of a table.
        Chart()->Undo(1);
        EXPECT_EQ(Outline(), before);
    }
    // Asks an enable rule through the interface. Both outputs start at the values a disabled,
    // unchecked command must overwrite, so a rule that fails to write its check state is noticed
    // here.
    bool Enabled(HRESULT (IActionHandler::*rule)(VARIANT_BOOL*, RuxCheckState*))
    {
        VARIANT_BOOL enabled = VARIANT_TRUE;
        RuxCheckState check = csChecked;
        (static_cast<IActionHandler&>(Central()).*rule)(&enabled, &check);
        EXPECT_EQ(check, csUnchecked);
        return enabled == VARIANT_TRUE;
    }
    std::wstring Links()
    {
        std::wstring text;
        // Goes through A, B and C in fixed order, whatever order the links were made in: C to A
        // followed by A to B reads "A>B C>A ". All three tasks must exist. A link that is not
        // finish-to-start ends in "?", so it cannot match an expected string by accident.
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            CComPtr<ITaskDependencies> successors;
            Task(name)->get_Successors(&successors);
            LONG count = 0;
            successors->get_Count(&count);
            for (LONG index = 0; index < count; ++index) {
                CComPtr<ITaskDependency> link;
                CComPtr<ITask> pair;
                CComBSTR pairName;
                RuxDependencyType type = dtFinishToStart;
                successors->Item(index, &link);
                link->get_PairTask(&pair);
                link->get_Type(&type);
                pair->get_Name(&pairName);
                text += std::wstring(name) + L">" + std::wstring(pairName) + (type == dtFinishToStart ? L" " : L"? ");
            }
        }
        return text;
    }

    CComPtr<ITaskTree> tree;
};

TEST_F(TaskActionsTest, ANewTaskGoesUnderOrBesideTheSelectedTask)
{
    struct Case {
        const wchar_t* selected; // null: nothing selected
        bool sameLevel;
        const wchar_t* outline;
    };
    // Same level means the end of the sibling list, not the place right after the selection: with
    // B selected the new task follows C. With nothing selected both commands add at the end of the
    // top level.
    const Case cases[] = {
        {nullptr, false, L"A(A1,A2),B,C,New task"}, {nullptr, true, L"A(A1,A2),B,C,New task"},
        {L"B", false, L"A(A1,A2),B(New task),C"},   {L"B", true, L"A(A1,A2),B,C,New task"},
        {L"A1", false, L"A(A1(New task),A2),B,C"},  {L"A1", true, L"A(A1,A2,New task),B,C"},
    };
    BuildTree();
    const std::wstring before = Outline();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.selected ? "selected" : "none") << " same level " << c.sameLevel);
        if (c.selected)
            Select({c.selected});
        else
            Select({});
        // Drops what the previous row's undo left behind, so the count starts at zero for this
        // command.
        Chart()->ClearUndoRedo();
        EXPECT_EQ(c.sameLevel ? Central().OnTaskNewSameLevel() : Central().OnTaskNew(), S_OK);
        EXPECT_EQ(Outline(), c.outline);
        // Starts at the opposite of the expected value, so the check passes only if the property
        // was really read.
        VARIANT_BOOL handwritten = VARIANT_TRUE;
        Task(L"New task")->get_BitmappedTask(&handwritten);
        EXPECT_EQ(handwritten, VARIANT_FALSE);
        ExpectOneUndoStep(L"ucAddTask", before);
    }
}

TEST_F(TaskActionsTest, InPenModeANewTaskIsAnUnnamedHandwrittenTask)
{
    BuildTree();
    Select({});
    // Pen mode is on only while the command runs; the checks after it read what the task itself
    // kept.
    Central().SetPenMode(true);
    EXPECT_EQ(Central().OnTaskNew(), S_OK);
    Central().SetPenMode(false);
    EXPECT_EQ(Outline(), L"A(A1,A2),B,C,");
    VARIANT_BOOL handwritten = VARIANT_FALSE;
    // The empty name finds the new task, as it is the only one without a name.
    Task(L"")->get_BitmappedTask(&handwritten);
    EXPECT_EQ(handwritten, VARIANT_TRUE);
}

TEST_F(TaskActionsTest, WithoutAnOpenDocumentNoTaskIsMade)
{
    BuildTree();
    // Holds a reference to the adapter while Central() has none, so that the same one can be put
    // back below. Without a current adapter the commands answer S_FALSE, not an error, and leave
    // no undo step.
    CComPtr<IGanttAdapter> adapter(Central().CurrentAdapter());
    Central().SetCurrentAdapter(nullptr);
    EXPECT_EQ(Central().OnTaskNew(), S_FALSE);
    EXPECT_EQ(Central().OnTaskNewSameLevel(), S_FALSE);
    EXPECT_FALSE(Enabled(&IActionHandler::OnUpdateTaskNew));
    Central().SetCurrentAdapter(adapter);
    EXPECT_EQ(Outline(), L"A(A1,A2),B,C");
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(Enabled(&IActionHandler::OnUpdateTaskNew));
}

TEST_F(TaskActionsTest, DeleteAsksOnceAndRemovesASelectedParentWithItsSubtasks)
{
    BuildTree();
    const std::wstring before = Outline();
    // A1 is selected along with its own parent. Deleting A already takes A1 away, so the command
    // has to cope with a selected task that goes with another one.
    Select({L"A", L"A1", L"C"});
    dialogs.answers = {IDNO};
    EXPECT_EQ(Central().OnTaskDelete(), S_OK);
    EXPECT_EQ(Outline(), before);
    // One question covers all three selected tasks.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front(), L"Delete the selected tasks and their subtasks?");

    Chart()->ClearUndoRedo();
    dialogs.answers = {IDYES};
    EXPECT_EQ(Central().OnTaskDelete(), S_OK);
    EXPECT_EQ(Outline(), L"B");
    // The message list keeps growing over the test: one from the refused run and one from this
    // run.
    EXPECT_EQ(dialogs.messages.size(), 2u);
    ExpectOneUndoStep(L"ucDeleteTasks", before);
}

// A task the filter hid while it was selected no longer shows selected: Delete leaves it.
TEST_F(TaskActionsTest, DeleteLeavesATaskTheFilterHidFromTheSelection)
{
    BuildTree();
    Select({L"B", L"C"});
    // The filter is set after the selection was made, which is the case at stake: B was clicked
    // but is hidden when the command runs. Only C may go.
    Task(L"B")->put_Filtered(VARIANT_TRUE);
    QApplication::processEvents();
    dialogs.answers = {IDYES};
    EXPECT_EQ(Central().OnTaskDelete(), S_OK);
    EXPECT_EQ(Outline(), L"A(A1,A2),B");
}

TEST_F(TaskActionsTest, MovesUpAndDownJumpOverFilteredSiblings)
{
    struct Case {
        const wchar_t* selected;
        bool up;
        const wchar_t* outline; // null: the command is disabled and changes nothing
    };
    // A move looks for the nearest sibling that is not filtered and takes its place. With B
    // hidden, C moving up passes B and lands before A, while B keeps its order among the rest. A2
    // moving down stays disabled because a move never leaves the parent, even though B follows A.
    const Case cases[] = {
        {L"C", true, L"C,A(A1,A2),B,D"},  // over the filtered B, into A's place
        {L"D", true, L"D,A(A1,A2),B,C"},  // over the filtered B and C
        {L"A", false, L"B,C,A(A1,A2),D"}, // into C's place
        {L"A", true, nullptr},
        {L"D", false, nullptr},
        {L"A2", true, L"A(A2,A1),B,C,D"},
        {L"A2", false, nullptr},
    };
    BuildTree();
    Add(L"D");
    Chart()->ClearUndoRedo();
    const std::wstring before = Outline();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::string(c.selected, c.selected + std::wcslen(c.selected)) << " up " << c.up);
        // Selecting comes before filtering, because the rows are picked by clicking them in the
        // tree.
        Select({c.selected});
        // B and C are hidden when D moves up; B only otherwise.
        Task(L"B")->put_Filtered(VARIANT_TRUE);
        if (std::wstring(c.selected) == L"D")
            Task(L"C")->put_Filtered(VARIANT_TRUE);
        // Cleared after the filter flags are set, so that only the move itself can count as a
        // step.
        Chart()->ClearUndoRedo();
        const bool enabled =
            Enabled(c.up ? &IActionHandler::OnUpdateTaskShiftUp : &IActionHandler::OnUpdateTaskShiftDown);
        EXPECT_EQ(enabled, c.outline != nullptr);
        if (c.outline) {
            EXPECT_EQ(c.up ? Central().OnTaskShiftUp() : Central().OnTaskShiftDown(), S_OK);
            EXPECT_EQ(Outline(), c.outline);
            EXPECT_EQ(SelectedName(), c.selected);
            ExpectOneUndoStep(L"", before);
        } else {
            // Calling a disabled command directly must be harmless: it answers S_FALSE and changes
            // nothing.
            EXPECT_EQ(c.up ? Central().OnTaskShiftUp() : Central().OnTaskShiftDown(), S_FALSE);
            EXPECT_EQ(Outline(), before);
        }
        // Both flags are lifted whichever were set, so the next row can click any task and sets
        // its own filter.
        Task(L"B")->put_Filtered(VARIANT_FALSE);
        Task(L"C")->put_Filtered(VARIANT_FALSE);
    }
}

TEST_F(TaskActionsTest, IndentAndOutdentFollowTheSiblingsAndRefuseACircle)
{
    struct Case {
        const wchar_t* selected;
        bool indent;
        HRESULT result;
        const wchar_t* outline;
    };
    // Indent makes the sibling directly above the new parent and adds the task as its last
    // subtask, so B goes under A after A2. The two refusals differ: indenting the first sibling
    // gives E_FAIL, outdenting a top-level task gives S_FALSE. In both cases the command is also
    // disabled.
    const Case cases[] = {
        {L"B", true, S_OK, L"A(A1,A2,B),C"},     {L"A2", true, S_OK, L"A(A1(A2)),B,C"},
        {L"A", true, E_FAIL, L"A(A1,A2),B,C"},   // no sibling above
        {L"A1", false, S_OK, L"A(A2),A1,B,C"},   // right after its old parent
        {L"B", false, S_FALSE, L"A(A1,A2),B,C"}, // a top-level task stays
    };
    BuildTree();
    const std::wstring before = Outline();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::string(c.selected, c.selected + std::wcslen(c.selected))
                                          << (c.indent ? " indent" : " outdent"));
        Select({c.selected});
        Chart()->ClearUndoRedo();
        EXPECT_EQ(Enabled(c.indent ? &IActionHandler::OnUpdateTaskIndent : &IActionHandler::OnUpdateTaskOutdent),
                  c.result == S_OK);
        EXPECT_EQ(c.indent ? Central().OnTaskIndent() : Central().OnTaskOutdent(), c.result);
        EXPECT_EQ(Outline(), c.outline);
        // Refused rows record nothing, so there is no step to take back and the tree is already as
        // it was.
        if (c.result == S_OK)
            ExpectOneUndoStep(L"", before);
    }
    // The plain refusals above stay silent; only the circle below brings up a message.
    EXPECT_TRUE(dialogs.messages.empty());

    // C leads through A to B: under B, C would come after itself.
    tree->DependencyLink(Id(L"C"), Id(L"A"), dtFinishToStart);
    tree->DependencyLink(Id(L"A"), Id(L"B"), dtFinishToStart);
    Select({L"C"});
    // B is the sibling above C, so indenting would put C under it. The command returns its own
    // code for this instead of the general failure, and tells the user once.
    EXPECT_EQ(Central().OnTaskIndent(), kCircularDependency);
    EXPECT_EQ(Outline(), before);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front(), Central().Tr(L"sCircularDependency"));
}

TEST_F(TaskActionsTest, LinkChainsTheSelectionInItsOrderAndUnlinkUndoesIt)
{
    BuildTree();
    // The clicks give the chain C to A, then A to B. Both links form one undo step.
    Select({L"C", L"A", L"B"});
    EXPECT_TRUE(Enabled(&IActionHandler::OnUpdateTaskDependencyLink));
    EXPECT_EQ(Central().OnTaskDependencyLink(), S_OK);
    EXPECT_EQ(Links(), L"A>B C>A ");
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucTaskDependenciesLink"));

    // A link the model refuses (B before C would close a circle) is left out; the chain goes on.
    Select({L"B", L"C", L"A"});
    Chart()->ClearUndoRedo();
    EXPECT_EQ(Central().OnTaskDependencyLink(), S_OK);
    // B to C is refused because C already leads through A to B. C to A exists already and is not
    // doubled, so the links read the same as before.
    EXPECT_EQ(Links(), L"A>B C>A ");

    // With two tasks selected only the link between them goes. C to A stays although it touches
    // the selected A.
    Select({L"A", L"B"});
    EXPECT_TRUE(Enabled(&IActionHandler::OnUpdateTaskDependencyUnlink));
    EXPECT_EQ(Central().OnTaskDependencyUnlink(), S_OK);
    EXPECT_EQ(Links(), L"C>A ");
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucTaskDependencyUnlink"));

    // One selected task, through automation: all of its links go, both ways.
    tree->DependencyLink(Id(L"A"), Id(L"B"), dtFinishToStart);
    Select({L"A"});
    // The rule wants more than one selected task, yet the handler still works when called
    // directly. A has one link in and one out here, and a single undo must restore both.
    EXPECT_FALSE(Enabled(&IActionHandler::OnUpdateTaskDependencyUnlink));
    EXPECT_EQ(Central().OnTaskDependencyUnlink(), S_OK);
    EXPECT_EQ(Links(), L"");
    Chart()->Undo(1);
    EXPECT_EQ(Links(), L"A>B C>A ");
}

TEST_F(TaskActionsTest, ColourAsksWithTheCurrentColourAndChangesItOnlyWhenAnotherIsChosen)
{
    BuildTree();
    choosers::testing::ScriptedColorDialog colors;
    // Sends colour choices to the scripted dialog until the end of the test. It is declared after
    // the dialog, so it is destroyed first and never refers to a dead one.
    choosers::ScopedChooserProvider scopedColors(colors);
    CComPtr<ITaskAppearance> appearance;
    Task(L"B")->get_Appearance(&appearance);
    appearance->put_Color(0x00FF00);
    Chart()->ClearUndoRedo();
    Select({L"B"});
    EXPECT_TRUE(Enabled(&IActionHandler::OnUpdateTaskColor));

    // No answer is set yet, which the scripted dialog treats as cancelling; the command still
    // reports S_OK.
    EXPECT_EQ(Central().OnTaskColor(), S_OK); // cancelled
    colors.answer = 0x0000FF;
    EXPECT_EQ(Central().OnTaskColor(), S_OK);
    // The dialog opened twice and offered the task's own colour each time. The second entry also
    // shows that cancelling left the colour alone.
    EXPECT_EQ(colors.shown, (std::vector<COLORREF>{0x00FF00, 0x00FF00}));
    LONG color = 0;
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucModifyTask"));
    Chart()->Undo(1);
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x00FF00);

    // Nothing selected (reached through automation): no dialog, nothing to colour.
    Select({});
    EXPECT_EQ(Central().OnTaskColor(), S_FALSE);
    // Still the two openings from before, so no dialog came up without a selection.
    EXPECT_EQ(colors.shown.size(), 2u);
}

TEST_F(TaskActionsTest, EnableRulesFollowTheSelectionAndTheView)
{
    using Rule = HRESULT (IActionHandler::*)(VARIANT_BOOL*, RuxCheckState*);
    struct Case {
        const char* what;
        Rule rule;
        std::vector<std::wstring> selection;
        bool enabled;
    };
    // The rules look at the selection rather than at what the command would find: unlink is
    // enabled for B and C although no link joins them. Properties accepts several tasks,
    // hyperlink, colour and moving up only one, and link needs more than one. No command runs
    // here, so one tree serves all rows.
    const Case cases[] = {
        {"delete, nothing", &IActionHandler::OnUpdateTaskDelete, {}, false},
        {"delete, one", &IActionHandler::OnUpdateTaskDelete, {L"B"}, true},
        {"properties, two", &IActionHandler::OnUpdateTaskProperties, {L"B", L"C"}, true},
        {"properties, nothing", &IActionHandler::OnUpdateTaskProperties, {}, false},
        {"attachment, one", &IActionHandler::OnUpdateAddAttachment, {L"B"}, true},
        {"hyperlink, one", &IActionHandler::OnUpdateTaskEditLink, {L"A1"}, true},
        {"hyperlink, two", &IActionHandler::OnUpdateTaskEditLink, {L"B", L"C"}, false},
        {"colour, two", &IActionHandler::OnUpdateTaskColor, {L"B", L"C"}, false},
        {"up, two", &IActionHandler::OnUpdateTaskShiftUp, {L"B", L"C"}, false},
        {"outdent, child", &IActionHandler::OnUpdateTaskOutdent, {L"A1"}, true},
        {"outdent, top level", &IActionHandler::OnUpdateTaskOutdent, {L"A"}, false},
        {"link, one", &IActionHandler::OnUpdateTaskDependencyLink, {L"B"}, false},
        {"unlink, two", &IActionHandler::OnUpdateTaskDependencyUnlink, {L"B", L"C"}, true},
        {"start date, nothing", &IActionHandler::OnUpdateProjectChangeStartDate, {}, true},
    };
    BuildTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        EXPECT_EQ(Enabled(c.rule), c.enabled);
    }
    // Outside the chart, in the resources sheet, the task commands wait.
    Select({L"B", L"C"});
    Chart()->put_CurrentView(gcResourcesView);
    QApplication::processEvents();
    for (Rule rule : {&IActionHandler::OnUpdateTaskNew, &IActionHandler::OnUpdateTaskProperties,
                      &IActionHandler::OnUpdateTaskDependencyLink})
        EXPECT_FALSE(Enabled(rule));
    // Changing the project's start needs neither a selected task nor the chart view.
    EXPECT_TRUE(Enabled(&IActionHandler::OnUpdateProjectChangeStartDate));
    Chart()->put_CurrentView(gcTasksView);
}

TEST_F(TaskActionsTest, MovingTheProjectStartMovesEveryTaskOnceByTheSameWorkingTime)
{
    // A, then B after it, then C after B; D after E, which was made later. Dates change with the links followed.
    CComPtr<ITaskTree> chartTree;
    Chart()->get_TaskTree(&chartTree);
    chartTree->put_AutocorrectTaskDates(VARIANT_TRUE);
    const DATE monday = 46027; // 5 January 2026
    // Dates count days, with the time of day as the fraction: monday + 3.375 is Thursday at 9:00.
    // E is added after D, so D's predecessor comes later in the tree than D itself, and a shift
    // that went through the tasks in tree order would meet D first.
    std::map<std::wstring, DATE> starts = {
        {L"A", monday}, {L"B", monday + 2}, {L"C", monday + 3.375}, {L"D", monday + 8}, {L"E", monday + 7}};
    for (const auto& [name, start] : starts) {
        CComPtr<ITask> task = Add(name);
        task->put_StartDate(start);
        task->put_Duration(1);
    }
    tree->DependencyLink(Id(L"A"), Id(L"B"), dtFinishToStart);
    tree->DependencyLink(Id(L"B"), Id(L"C"), dtFinishToStart);
    tree->DependencyLink(Id(L"E"), Id(L"D"), dtFinishToStart);
    // Linking may already have moved some tasks, so the starts the tree now holds replace the
    // planned ones as the basis for the checks.
    for (auto& [name, start] : starts)
        Task(name)->get_StartDate(&start);
    Chart()->ClearUndoRedo();
    DATE projectStart = 0, projectEnd = 0;
    Chart()->get_ProjectStartEndDate(&projectStart, &projectEnd);
    EXPECT_EQ(Central().Tasks().ShiftProjectStart(projectStart), S_FALSE);
    // A start the calendar cannot reach moves nothing at all.
    for (DATE wrong : {std::nan(""), 1e12})
        EXPECT_TRUE(FAILED(Central().Tasks().ShiftProjectStart(wrong)));
    for (const auto& [name, start] : starts) {
        DATE kept = 0;
        Task(name)->get_StartDate(&kept);
        // Compared exactly, since a refused shift must not write any date, not even a rounded one.
        EXPECT_EQ(kept, start) << std::string(name.begin(), name.end());
    }

    // A working week later and back again: every start moves by seven days, the linked ones too, and only once.
    for (double shift : {7.0, -7.0}) {
        SCOPED_TRACE(shift);
        Chart()->ClearUndoRedo();
        ASSERT_EQ(Central().Tasks().ShiftProjectStart(projectStart + shift), S_OK);
        for (const auto& [name, start] : starts) {
            DATE moved = 0;
            Task(name)->get_StartDate(&moved);
            // The first round expects start + 7, the second the original start again. A linked
            // task moved once by the shift and again by its predecessor would miss this. The
            // tolerance of 1e-6 days is under a tenth of a second.
            EXPECT_NEAR(moved, start + (shift > 0 ? shift : 0), 1e-6) << std::string(name.begin(), name.end());
        }
        EXPECT_EQ(UndoSteps(), 1);
        EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucModifyProjectStartDate"));
        // The next shift counts from where this one left the project: +7 and then -7 ends at the
        // first start.
        projectStart += shift;
    }
}

TEST_F(TaskActionsTest, TheStartDateCommandShiftsTheProjectOnlyOnOkWithAnotherDate)
{
    const DATE monday = 46027; // 5 January 2026
    Add(L"A")->put_StartDate(monday + 1);
    Chart()->ClearUndoRedo();
    DATE projectStart = 0, projectEnd = 0;
    Chart()->get_ProjectStartEndDate(&projectStart, &projectEnd);
    struct Case {
        const char* user;
        int days; // added to the picker's day
        bool ok;
        bool moved;
    };
    // The row that moves the project must stay last. The project start is read only once, before
    // the loop, and the undo history is not cleared between rows.
    const Case cases[] = {
        {"OK untouched", 0, true, false}, {"Cancel", 7, false, false}, {"OK a week later", 7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        DATE opened = 0;
        // The callback runs while the command has its dialog open, and has to close it so that the
        // command can return.
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            auto* dialog = dynamic_cast<startdate::ProjectStartDateDialog*>(dialogs::DialogOf(&window));
            ASSERT_NE(dialog, nullptr);
            // Read before the picker is changed, to prove that the dialog opens on the project's
            // current start.
            opened = dialog->Date();
            auto* picker = dialog->ItemAs<dialogs::DateTimeControl>(startdate::ProjectStartDateDialog::kPickerId);
            picker->SetValue(picker->Value().addDays(c.days));
            // Enter accepts the dialog and Escape cancels it. The command returns S_OK either way,
            // so only the dates and the undo count tell them apart.
            c.ok ? dialog->PressEnter() : dialog->PressEscape();
        });
        DATE before = 0, after = 0;
        Task(L"A")->get_StartDate(&before);
        EXPECT_EQ(Central().OnProjectChangeStartDate(), S_OK);
        Task(L"A")->get_StartDate(&after);
        EXPECT_EQ(opened, projectStart);
        EXPECT_NEAR(after - before, c.moved ? 7.0 : 0.0, 1e-6);
        EXPECT_EQ(UndoSteps(), c.moved ? 1 : 0);
    }
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucModifyProjectStartDate"));
}

TEST_F(TaskActionsTest, AFinishAtMidnightShowsAsTheDayBefore)
{
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(Chart()->get_DefaultCalendar(&calendar), S_OK);
    const DATE monday = 46027; // 5 January 2026
    DATE dayEnd = 0;
    // Takes the end from the calendar itself, so the expectation below fits whatever working hours
    // the default calendar has.
    ASSERT_EQ(calendar->GetEndDateFromDuration(monday, 1.0, &dayEnd), S_OK);
    struct Case {
        DATE start;
        double duration;
        DATE end;
    };
    const Case cases[] = {
        {monday, 0, monday}, // no duration: not shown before its start
        {monday, 1.0 / 24, monday + 1.0 / 24},
    };
    for (const Case& c : cases) {
        DATE end = -1;
        EXPECT_EQ(TaskActions::GetTaskEndDate(c.start, c.duration, calendar, &end), S_OK);
        EXPECT_EQ(end, c.end) << c.start << " " << c.duration;
    }
    DATE end = 0;
    EXPECT_EQ(TaskActions::GetTaskEndDate(monday, 1.0, calendar, &end), S_OK);
    // A whole number is midnight, which belongs to the day that just ended: an end of 46028 is
    // shown as 46027. An end with a time of day stays as the calendar gave it.
    EXPECT_EQ(end, dayEnd == std::floor(dayEnd) ? dayEnd - 1 : dayEnd);
    EXPECT_EQ(TaskActions::GetTaskEndDate(monday, 1.0, nullptr, &end), E_POINTER);
}

TEST_F(TaskActionsTest, HyperlinkDialogEditsTheSelectedTasksLinkAndAnEmptyTargetRemovesIt)
{
    BuildTree();
    Task(L"B")->CreateLink(CComBSTR(L"Plan"), CComBSTR(L"ftp://host/plan"), CComBSTR(L"-v"));
    Chart()->ClearUndoRedo();
    Select({L"B"});
    struct Case {
        const char* user;
        const wchar_t* target; // typed into the target box
        bool ok;
        const wchar_t* link;
        const wchar_t* name;
    };
    // Each row goes on from the link the previous one left: Cancel keeps the first target, the
    // next row replaces it and the last one clears it.
    const Case cases[] = {
        {"Cancel", L"http://other", false, L"ftp://host/plan", L"Plan"},
        {"OK a new target", L"http://host/plan", true, L"http://host/plan", L"Plan"},
        {"OK an empty target", L"", true, L"", L""},
    };
    std::wstring shownLink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        dialogs::ScopedModalRunner runner([&](QWidget& window) {
            auto* dialog = dynamic_cast<notes::HyperlinkDialog*>(dialogs::DialogOf(&window));
            ASSERT_NE(dialog, nullptr);
            // Read before the new target is typed in, so it holds what the dialog opened with.
            // After the loop it is the value shown to the last row.
            shownLink = dialog->ItemText(notes::HyperlinkDialog::kLinkId);
            dialog->SetItemText(notes::HyperlinkDialog::kLinkId, c.target);
            c.ok ? dialog->ClickItem(IDOK) : dialog->EndDialog(IDCANCEL);
        });
        const int stepsBefore = UndoSteps();
        EXPECT_EQ(Central().OnTaskEditLink(), S_OK);
        CComBSTR link, name, arguments;
        Task(L"B")->get_Link(&link);
        Task(L"B")->get_LinkName(&name);
        Task(L"B")->get_LinkArguments(&arguments);
        EXPECT_EQ(std::wstring(link ? link.m_str : L""), c.link);
        EXPECT_EQ(std::wstring(name ? name.m_str : L""), c.name);
        // The arguments survive a changed target, although the dialog run never touches them. They
        // go only when an empty target is accepted and the whole link is removed.
        EXPECT_EQ(std::wstring(arguments ? arguments.m_str : L""), c.ok && !*c.target ? L"" : L"-v");
        // Counted as a difference because the history is kept across rows, which the undo after
        // the loop needs.
        EXPECT_EQ(UndoSteps() - stepsBefore, c.ok ? 1 : 0);
    }
    // Each run shows the task's link as it is; undo brings back the first one.
    EXPECT_EQ(shownLink, L"http://host/plan");
    // The two accepted rows made one step each and Cancel none, so two steps lead back to the link
    // made at the start.
    Chart()->Undo(2);
    CComBSTR link;
    Task(L"B")->get_Link(&link);
    EXPECT_EQ(std::wstring(link.m_str), L"ftp://host/plan");
}

} // namespace rux::shell::testing
