// The pane's values and edits over several tasks: what shows as one value and
// what as blank, and each edit written to every selected task as one undo
// step, leaving alone what the user did not change.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/pane/TaskEdits.h"

namespace rux::pane::testing {
namespace {

constexpr DATE kMonday = 46027; // 5 January 2026

class TaskEditsTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            CComPtr<ITask> task = Add(name);
            task->put_StartDate(kMonday);
            task->put_Duration(1);
        }
        Chart()->ClearUndoRedo();
    }
    ShownTaskValues Shown(const std::vector<std::wstring>& names)
    {
        ShownTaskValues values;
        EXPECT_EQ(ReadShownValues(Tasks(names), tpAll, values), S_OK);
        return values;
    }
    void SetColor(const wchar_t* name, LONG color)
    {
        CComPtr<ITaskAppearance> appearance;
        TaskNamed(name)->get_Appearance(&appearance);
        appearance->put_Color(color);
    }
};

TEST_F(TaskEditsTest, SeveralTasksShowOneValueOnlyWhereAllAgree)
{
    // Less than an hour apart counts as the same start; two hours apart does not.
    TaskNamed(L"B")->put_StartDate(kMonday + 0.25 / 24);
    ShownTaskValues same = Shown({L"A", L"B"});
    EXPECT_FALSE(same.startDiffers);
    EXPECT_FALSE(same.durationDiffers);
    EXPECT_TRUE(same.nameDiffers);
    EXPECT_FALSE(same.priorityDiffers);
    TaskNamed(L"C")->put_StartDate(kMonday + 2.0 / 24);
    TaskNamed(L"C")->put_Priority(pr3);
    TaskNamed(L"C")->put_PercentComplete(60);
    ShownTaskValues differ = Shown({L"A", L"C"});
    EXPECT_TRUE(differ.startDiffers);
    EXPECT_TRUE(differ.priorityDiffers);
    EXPECT_TRUE(differ.percentDiffers);
    // One task alone never differs.
    ShownTaskValues alone = Shown({L"C"});
    EXPECT_FALSE(alone.startDiffers || alone.priorityDiffers || alone.nameDiffers);
    EXPECT_EQ(alone.percent, 60);
    EXPECT_EQ(alone.name, L"C");
}

TEST_F(TaskEditsTest, ColoursAndTheMilestoneAndSummaryStates)
{
    CComPtr<ITask> parent = Add(L"P");
    CComPtr<ITask> child = Add(L"P1", parent);
    SetColor(L"P", 0x0000FF);
    // The child inherits from its parent; a top task has no one to inherit from.
    EXPECT_EQ(InheritedColor(child), 0x0000FF);
    EXPECT_EQ(InheritedColor(TaskNamed(L"A")), kNeutralColor);
    SetColor(L"A", 0x00FF00);
    EXPECT_EQ(Shown({L"A", L"B"}).color, kNeutralColor); // differ
    SetColor(L"B", 0x00FF00);
    EXPECT_EQ(Shown({L"A", L"B"}).color, 0x00FF00);
    EXPECT_TRUE(Shown({L"A", L"P"}).summary);
    EXPECT_FALSE(Shown({L"A", L"B"}).summary);
    // The milestone box shows on only when every task is a milestone.
    TaskNamed(L"A")->put_IsMilestone(VARIANT_TRUE);
    EXPECT_FALSE(Shown({L"A", L"B"}).milestone);
    TaskNamed(L"B")->put_IsMilestone(VARIANT_TRUE);
    EXPECT_TRUE(Shown({L"A", L"B"}).milestone);
}

TEST_F(TaskEditsTest, EachEditIsOneUndoStepOverEveryTask)
{
    const TaskList tasks = Tasks({L"A", L"B", L"C"});
    TaskNamed(L"B")->put_Priority(pr7);
    Chart()->ClearUndoRedo();
    struct Case {
        const char* edit;
        std::function<HRESULT(TaskEdits&)> run;
        std::function<bool(ITask*)> done;
    };
    const Case cases[] = {
        {"priority", [](TaskEdits& e) { return e.SetPriority(pr3); },
         [](ITask* t) { return Read<RuxPriority>(t, &ITask::get_Priority) == pr3; }},
        {"percent", [](TaskEdits& e) { return e.SetPercentComplete(65); },
         [](ITask* t) { return Read<LONG>(t, &ITask::get_PercentComplete) == 65; }},
        {"name", [](TaskEdits& e) { return e.SetName(L"Pack"); }, [](ITask* t) { return NameOf(t) == L"Pack"; }},
        {"duration", [](TaskEdits& e) { return e.SetDuration(80.0 / 24, duWeek); },
         [](ITask* t) {
             return std::abs(Read<double>(t, &ITask::get_Duration) - 80.0 / 24) < 1e-9 &&
                    Read<RuxDurationUnit>(t, &ITask::get_DurationUnit) == duWeek;
         }},
        {"start", [](TaskEdits& e) { return e.SetStartDate(kMonday + 1); },
         [](ITask* t) { return Read<DATE>(t, &ITask::get_StartDate) == kMonday + 1; }},
        {"colour", [](TaskEdits& e) { return e.SetColor(0x00FFFF); },
         [](ITask* t) {
             CComPtr<ITaskAppearance> appearance;
             LONG color = 0;
             t->get_Appearance(&appearance);
             appearance->get_Color(&color);
             return color == 0x00FFFF;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        TaskEdits edits(Chart(), tasks);
        EXPECT_EQ(c.run(edits), S_OK);
        for (ITask* task : tasks)
            EXPECT_TRUE(c.done(task)) << std::string(NameOf(task).begin(), NameOf(task).end());
        EXPECT_EQ(UndoSteps(), 1);
        EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucModifyTask"));
        Chart()->Undo(1);
        EXPECT_FALSE(c.done(tasks[0]));
        Chart()->ClearUndoRedo();
    }
    // Undone, B has its own priority again: the edit did not overwrite it for good.
    EXPECT_EQ(Read<RuxPriority>(TaskNamed(L"B"), &ITask::get_Priority), pr7);
}

TEST_F(TaskEditsTest, AnEmptyNameOrAnUnchangedValueWritesNothing)
{
    const TaskList tasks = Tasks({L"A", L"B"});
    TaskEdits edits(Chart(), tasks);
    EXPECT_EQ(edits.SetName(L""), S_FALSE);
    EXPECT_EQ(edits.SetPriority(prNone), S_OK); // both have it already
    EXPECT_EQ(edits.SetStartDate(kMonday), S_OK);
    EXPECT_EQ(edits.SetDuration(1, duDay), S_OK);
    EXPECT_EQ(NameOf(tasks[0]), L"A");
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(TaskEditsTest, AMilestoneMovesToANewFinishAndStaysAMilestone)
{
    CComPtr<ITask> milestone = TaskNamed(L"A");
    milestone->put_IsMilestone(VARIANT_TRUE);
    Chart()->ClearUndoRedo();
    const TaskList tasks = {milestone};
    TaskEdits edits(Chart(), tasks);
    ASSERT_EQ(edits.SetEndDate(kMonday + 2, true), S_OK);
    EXPECT_EQ(Read<DATE>(milestone, &ITask::get_StartDate), kMonday + 2);
    EXPECT_EQ(Read<VARIANT_BOOL>(milestone, &ITask::get_IsMilestone), VARIANT_TRUE);
    EXPECT_EQ(UndoSteps(), 1);
    // A task that is no milestone stays one when its start moves.
    TaskEdits others(Chart(), Tasks({L"B"}));
    ASSERT_EQ(others.SetStartDate(kMonday + 3), S_OK);
    EXPECT_EQ(Read<VARIANT_BOOL>(TaskNamed(L"B"), &ITask::get_IsMilestone), VARIANT_FALSE);
}

} // namespace
} // namespace rux::pane::testing
