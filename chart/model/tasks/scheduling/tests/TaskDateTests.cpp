/*
 * Runs date and duration edits on tasks in a fresh tree and compares the results with expected
 * dates, with a direct reading of the subtasks, or with a text dump of the whole tree. Most tests
 * build a small project, then walk a table whose rows pair a label with a value or an edit. In
 * several tables each row starts from what the row before it left, so the order of rows is part of
 * the test. Undo history is shared through History(), so tests that count or undo steps clear it
 * after their setup.
 */
#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/scheduling/SubtaskRangeScope.h"
#include "chart/model/tasks/scheduling/SummaryDeferral.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace rux::model {

namespace {

// One row of a table of edits: what it does, and the edit.
struct Edit {
    const char* what;
    // The result code is handed back so that the loop running the table can stop on a failed edit.
    // The lambdas capture locals by reference, so a table must not outlive the test body that
    // declares it.
    std::function<HRESULT()> run;
};

// Members are initialised in the order they are declared, so the parameters are published before
// the tree is created, and they are released after it.
class TaskDateTest : public ::testing::Test {
protected:
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    // A plain pointer obtained from the host. A test that replaces the host has to fetch this
    // again, or it keeps pointing into the old tree.
    ITaskTree* tree = host->Tree();
};

// The standard calendar works 08:00-12:00 and 14:00-18:00, Monday to Friday.
TEST_F(TaskDateTest, WorkingTimeArithmeticOfOneTask)
{
    // Durations are fractions of 24 hours, and the fraction of a date counts working time into the
    // day, not clock time. An end that falls at the close of a working day is written as that
    // whole date: 8 hours from Monday end on Monday, not on Tuesday.
    struct Case {
        const char* what;
        DATE start;
        double duration;
        DATE expectedStart;
        DATE expectedEnd;
    };
    // For the last row, Monday + Hours(6) leaves 2 of Monday's 8 working hours. The other 2 of the
    // 4 fall on Tuesday, giving Tuesday + Hours(2).
    const Case cases[] = {
        {"one day ends that day, as a whole date", Monday, Hours(8), Monday, Monday},
        {"half a day ends inside the day", Monday, Hours(4), Monday, Monday + Hours(4)},
        {"a working week ends on Friday", Monday, Hours(40), Monday, Friday},
        {"six days run over the weekend", Monday, Hours(48), Monday, NextMonday},
        {"a milestone ends where it starts", Tuesday, 0, Tuesday, Tuesday},
        {"below half an hour is a milestone", Tuesday, 0.02, Tuesday, Tuesday},
        {"a Saturday start goes to Monday, keeping the working time", Saturday + Hours(2), Hours(8),
         NextMonday + Hours(2), NextMonday + 1 + Hours(2)},
        {"an afternoon start runs into the next day", Monday + Hours(6), Hours(4), Monday + Hours(6),
         Tuesday + Hours(2)},
    };
    for (const Case& c : cases) {
        CComPtr<ITask> task = AddTask(tree, 0, L"task");
        // The duration goes in before the start, so the expected end also shows that the duration
        // survives a change of start and is laid out again from there.
        EXPECT_EQ(task->put_Duration(c.duration), S_OK);
        EXPECT_EQ(task->put_StartDate(c.start), S_OK);
        ExpectDates(task, c.expectedStart, c.expectedEnd, c.what);
    }
}

// One task goes through all the steps, each from the dates the last one left. put_EndDate holds
// the start and changes the duration, while put_EndDateWithDuration holds the duration and moves
// the start.
TEST_F(TaskDateTest, EndDateMembers)
{
    CComPtr<ITask> task = AddTask(tree, 0, L"task");
    Place(task, Monday, Hours(40));
    // Forty hours from Monday already fill the week to Friday. Saturday has no working time to
    // add, so the end reads Friday and the duration stays 40 hours.
    ASSERT_EQ(task->put_EndDate(Saturday), S_OK);
    ExpectDates(task, Monday, Friday, "an end moved into the weekend adds no work and is taken back");
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(40));

    ASSERT_EQ(task->put_EndDate(Wednesday), S_OK);
    ExpectDates(task, Monday, Wednesday, "an earlier end shortens the task");
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(24));

    ASSERT_EQ(task->put_EndDateWithDuration(Friday), S_OK);
    ExpectDates(task, Wednesday, Friday, "the task moves to end on Friday, keeping three days");
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(24));
}

TEST_F(TaskDateTest, DurationMembersAndMilestones)
{
    CComPtr<ITask> task = AddTask(tree, 0, L"task");
    Place(task, Monday, Hours(16));
    EXPECT_EQ(task->put_Duration(-1), E_INVALIDARG);
    EXPECT_EQ(task->put_Duration(std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(16));

    // 0.02 of a day is 28.8 minutes, under the half hour below which a duration turns the task
    // into a milestone. The 16 hours it had are remembered for when the milestone is switched off.
    ASSERT_EQ(task->put_Duration(0.02), S_OK);
    VARIANT_BOOL milestone = VARIANT_FALSE;
    task->get_IsMilestone(&milestone);
    EXPECT_EQ(milestone, VARIANT_TRUE);
    ASSERT_EQ(task->put_IsMilestone(VARIANT_FALSE), S_OK);
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(16)) << "the duration before the milestone comes back";
    ExpectDates(task, Monday, Tuesday, "two days again");

    // VARIANT_TRUE is -1, so the value 1 further down counts as switching the milestone off. That
    // brings back the 16 hours saved here, replacing the 8 hours set in between.
    ASSERT_EQ(task->put_IsMilestone(VARIANT_TRUE), S_OK);
    ASSERT_EQ(task->put_Duration(Hours(8)), S_OK);
    ASSERT_EQ(task->put_IsMilestone(1), S_OK);
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(16)) << "1 is not VARIANT_TRUE: the saved duration comes back";

    // Units are working units: two days are 2 x 8 = 16 hours, which the reading in hours then
    // confirms.
    ASSERT_EQ(task->SetDuration(duDay, 2), S_OK);
    EXPECT_DOUBLE_EQ(DatesOf(task).duration, Hours(16));
    double hours = 0;
    ASSERT_EQ(task->GetDuration(duHour, &hours), S_OK);
    EXPECT_DOUBLE_EQ(hours, 16);
    EXPECT_EQ(task->GetDuration(duHour, nullptr), E_POINTER);
}

// Values no date or duration can have are refused, leaving the task and the history as they were.
TEST_F(TaskDateTest, DatesAndDurationsOutsideTheDateRangeAreRefused)
{
    CComPtr<ITask> task = AddTask(tree, 0, L"task");
    Place(task, Monday, Hours(16));
    // Clearing after the setup makes the later count of undo steps cover the refused calls alone.
    History().Clear();
    const std::string before = DumpTaskTree(tree);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Comparisons with NaN are false, so a plain test for too small or too large would let it
    // through. The two whole numbers lie one day outside each end of the date range, where an
    // off-by-one in the limits would show.
    const double hostileDates[] = {nan, inf, -inf, 1e300, -1e300, 2958466 /* 10000-01-01 */, -657435 /* 99-12-31 */};
    // 4e6 days is finite and positive, but longer than the whole date range of about 3.6 million
    // days, so no start could hold it.
    const double hostileDurations[] = {nan, inf, -inf, -1, 1e300, 4e6};
    // The two value lists differ in length, so each row carries a pointer and a count.
    const struct {
        const char* what;
        std::function<HRESULT(double)> put;
        const double* values;
        std::size_t count;
    } setters[] = {
        {"start", [&](double v) { return task->put_StartDate(v); }, hostileDates, std::size(hostileDates)},
        {"end", [&](double v) { return task->put_EndDate(v); }, hostileDates, std::size(hostileDates)},
        {"end keeping the duration", [&](double v) { return task->put_EndDateWithDuration(v); }, hostileDates,
         std::size(hostileDates)},
        {"start keeping the duration", [&](double v) { return task->SetStartEndDate(v); }, hostileDates,
         std::size(hostileDates)},
        {"duration", [&](double v) { return task->put_Duration(v); }, hostileDurations, std::size(hostileDurations)},
    };
    for (const auto& setter : setters)
        for (std::size_t i = 0; i < setter.count; ++i) {
            EXPECT_EQ(setter.put(setter.values[i]), E_INVALIDARG) << setter.what << " " << setter.values[i];
            // The dump is compared after each value, so a partial change is reported against the
            // value that made it and cannot be hidden by a later one.
            EXPECT_EQ(DumpTaskTree(tree), before) << setter.what << " " << setter.values[i];
        }
    EXPECT_EQ(History().CountUndo(), 0);
    // The count itself is a valid LONG. It is the length in days worked out from it that leaves
    // the range.
    EXPECT_EQ(task->SetDuration(duYear, std::numeric_limits<LONG>::max()), E_INVALIDARG);
    EXPECT_EQ(task->put_StartDate(2958465), S_OK) << "the last day of the range is a date";
}

TEST_F(TaskDateTest, CalendarAndRealDates)
{
    CComPtr<ITask> task = AddTask(tree, 0, L"task");
    Place(task, Monday, Hours(8));
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(task->get_Calendar(&calendar), S_OK);
    ASSERT_TRUE(calendar);
    DATE real = 0;
    ASSERT_EQ(task->get_RealStartDate(&real), S_OK);
    // The stored start is the bare date, meaning no working time has passed; the real date adds
    // the clock time at which work begins. A bare end date means the close of work on that day
    // instead. The tolerance is there because 8/24 has no exact binary form.
    EXPECT_NEAR(real, Monday + 8.0 / 24, 1e-9) << "work starts at 08:00";
    ASSERT_EQ(task->get_RealEndDate(&real), S_OK);
    EXPECT_NEAR(real, Monday + 18.0 / 24, 1e-9) << "a whole-day end is 18:00";
}

TEST_F(TaskDateTest, SummaryTaskFollowsItsSubtasks)
{
    // This task matters in the last step, where the emptied summary takes its start from it. It is
    // on Tuesday so that the result differs from the Monday the subtasks gave.
    CComPtr<ITask> before = AddTask(tree, 0, L"before");
    Place(before, Tuesday, Hours(8));
    CComPtr<ITask> summary = AddTask(tree, 0, L"summary");
    CComPtr<ITask> first = AddTask(tree, IdOf(summary), L"first");
    CComPtr<ITask> second = AddTask(tree, IdOf(summary), L"second");
    Place(first, Monday, Hours(8));
    Place(second, Wednesday, Hours(16));
    ExpectDates(summary, Monday, Thursday, "the summary spans its subtasks");
    // The duration is the working time between the two ends, Monday to Thursday, 4 x 8 = 32 hours,
    // not the 24 hours of work in the subtasks.
    EXPECT_DOUBLE_EQ(DatesOf(summary).duration, Hours(32));

    // S_FALSE is a success code, so a caller that tests with SUCCEEDED sees no error although
    // nothing was changed.
    EXPECT_EQ(summary->put_StartDate(Friday), S_FALSE);
    EXPECT_EQ(summary->put_Duration(Hours(8)), S_FALSE);
    ExpectDates(summary, Monday, Thursday, "summary dates are not set directly");

    ASSERT_EQ(tree->DeleteTask(IdOf(second)), S_OK);
    ExpectDates(summary, Monday, Monday, "the summary shrinks to its one subtask");
    ASSERT_EQ(tree->DeleteTask(IdOf(first)), S_OK);
    ExpectDates(summary, Tuesday, Tuesday, "no subtask left: one day from the previous root task's start");
    EXPECT_DOUBLE_EQ(DatesOf(summary).duration, Hours(8));
}

TEST_F(TaskDateTest, EveryDateEditIsUndoneAndRedoneExactly)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"summary");
    CComPtr<ITask> first = AddTask(tree, IdOf(summary), L"first");
    CComPtr<ITask> second = AddTask(tree, IdOf(summary), L"second");
    Place(first, Monday, Hours(8));
    Place(second, Tuesday, Hours(16));
    // Undo and redo must leave the same object in the tree, so the pointer held here has to keep
    // its id.
    const LONG id = IdOf(second);
    const Edit edits[] = {
        {"start", [&] { return second->put_StartDate(Friday); }},
        {"end", [&] { return second->put_EndDate(Friday); }},
        {"end with duration", [&] { return second->put_EndDateWithDuration(NextMonday); }},
        {"duration", [&] { return second->put_Duration(Hours(30)); }},
        {"milestone", [&] { return second->put_IsMilestone(VARIANT_TRUE); }},
        {"move", [&] { return second->SetStartEndDate(Thursday); }},
        {"duration in units", [&] { return second->SetDuration(duWeek, 1); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        ExpectOneUndoableStep(tree, edit.run);
        // Taking the edit back lets the next row start from the same Tuesday and 16 hours.
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(IdOf(second), id);
    }
}

// A chain of tasks, each added below the one before and ending later than it:
// each makes every summary above it grow. Made within a deferral, the summaries
// follow once at the end, to the same dates, with changes in proportion to the
// tasks rather than to the tasks times the depth, and one undo takes it back.
TEST_F(TaskDateTest, ADeferralMakesSummariesFollowABatchOnceToTheSameDates)
{
    // Each task but the last becomes a summary when the next is added below it. Updating every
    // ancestor for every task would visit 0 + 1 + ... + 99 = 4950 summaries, well above the limit
    // of 20 x 100 = 2000 changes checked below.
    constexpr int kDepth = 100;
    const auto build = [](ITaskTree* target) {
        LONG parent = 0;
        for (int level = 0; level < kDepth; ++level) {
            CComPtr<ITask> task = AddTask(target, parent, L"t");
            // Starts cycle through Monday, Tuesday and Wednesday, while durations grow from 8
            // hours at the top to 800 at the lowest level.
            Place(task, Monday + level % 3, Hours(8.0 * (level + 1)));
            parent = IdOf(task);
        }
    };
    build(tree);
    const std::string atOnce = DumpTaskTree(tree);
    // The same batch is built again in a new tree, so the two dumps can be compared whole.
    host = TaskTreeHost::Create();
    tree = host->Tree();
    const std::string empty = DumpTaskTree(tree);

    History().Clear();
    History().BeginTransactionWithKey(L"ucPaste");
    {
        // The deferral has to end inside the transaction: the summaries follow when it closes, and
        // their changes must be counted and undone with the rest of the batch.
        SummaryDeferral deferral;
        build(tree);
    }
    // Read before the transaction is closed, while its units are still the open ones.
    const std::size_t changes = History().OpenUnitCount();
    History().EndTransaction();
    EXPECT_EQ(DumpTaskTree(tree), atOnce);
    EXPECT_LT(changes, std::size_t(20 * kDepth));
    EXPECT_EQ(History().CountUndo(), 1);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(DumpTaskTree(tree), empty);
}

// The subtask range a summary's list keeps during a run of the date rules.
RuxTask& Model(ITask* task)
{
    // The cast is not checked at run time, so the task must really be a RuxTask.
    return *static_cast<RuxTask*>(task);
}

// The range read from every shown subtask as it stands.
std::pair<DATE, DATE> ScannedRange(RuxTask& owner)
{
    // With no shown subtask these values come back unchanged, so a first later than the last means
    // an empty range.
    DATE first = DBL_MAX, last = -DBL_MAX;
    RuxTasks& list = owner.Subtasks();
    for (LONG i = 0; i < list.Count(); ++i) {
        const RuxTask& task = *list.At(i);
        if (task.IsFiltered())
            continue;
        const RuxTaskProperties& dates = task.Properties();
        first = std::min(first, dates.startDate);
        // The last value is exclusive: a task of 8 hours on Monday ends at Tuesday here. A
        // milestone takes no time, so its start is used and no day is added.
        last = std::max(last, dates.duration == 0 ? dates.startDate : ExclusiveEndDate(dates.endDate));
    }
    return {first, last};
}

// Each change is made while the range is kept; the kept range must then equal
// a fresh reading. The changes move tasks off, onto and past both ends, with
// two subtasks sharing each end, and change which subtasks count.
TEST_F(TaskDateTest, AKeptRangeFollowsEveryChangeOfTheSubtasks)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"summary");
    std::vector<CComPtr<ITask>> subtasks;
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        subtasks.push_back(AddTask(tree, IdOf(summary), name));
    ITask *a = subtasks[0], *b = subtasks[1], *c = subtasks[2], *d = subtasks[3];
    // Three of the four start on Monday, so moving one away must leave the first start where it
    // is.
    Place(a, Monday, Hours(8));
    Place(b, Monday, Hours(16));
    Place(c, Tuesday, Hours(8));
    Place(d, Monday, Hours(16));
    // The rows build on each other. The closing undo, for instance, takes back the move of d in
    // the row before it.
    const Edit changes[] = {
        {"one of three at the first start moves later", [&] { return a->SetStartEndDate(Wednesday); }},
        {"one of two at the last end shortens", [&] { return b->put_Duration(Hours(8)); }},
        {"the other at the last end shortens: the end is found again", [&] { return d->put_Duration(Hours(4)); }},
        {"the first start moves later", [&] { return b->SetStartEndDate(Tuesday); }},
        {"the last at the first start moves later", [&] { return d->SetStartEndDate(Thursday); }},
        {"a task moves before the first start", [&] { return c->SetStartEndDate(Monday); }},
        {"a task ends past the last end", [&] { return a->put_Duration(Hours(40)); }},
        {"the last to end becomes a milestone", [&] { return a->put_IsMilestone(VARIANT_TRUE); }},
        {"the first is filtered out", [&] { return c->put_Filtered(VARIANT_TRUE); }},
        {"a filtered task moves", [&] { return c->SetStartEndDate(Friday); }},
        {"the filtered task is shown again", [&] { return c->put_Filtered(VARIANT_FALSE); }},
        {"a subtask is added",
         [&] {
             CComPtr<ITask> added;
             return tree->AddTask(IdOf(summary), 0, Bstr(L"e"), &added);
         }},
        {"a subtask is deleted", [&] { return tree->DeleteTask(IdOf(b)); }},
        {"a subtask moves out", [&] { return tree->MoveTask(IdOf(d), 0, -1); }},
        {"the last change is undone", [] { return History().Undo(); }},
    };
    RuxTask& owner = Model(summary);
    // Lives through the whole loop, so the range is carried from one change to the next.
    SubtaskRangeScope kept;
    for (const Edit& change : changes) {
        SCOPED_TRACE(change.what);
        DATE first = 0, last = 0;
        // This first reading makes the list hold a range before the change. Without it the second
        // reading could be worked out afresh and would prove nothing about updating.
        owner.Subtasks().GetDateRange(first, last);
        ASSERT_EQ(change.run(), S_OK);
        owner.Subtasks().GetDateRange(first, last);
        const auto [scannedFirst, scannedLast] = ScannedRange(owner);
        EXPECT_EQ(first, scannedFirst);
        EXPECT_EQ(last, scannedLast);
    }
}

// A project of two levels of summaries and one chain of finish-to-start links
// through the leaves, as the project view edits it. After each edit every
// summary spans its subtasks as a full reading of them gives it, and undo and
// redo give back exactly the dates before and after.
TEST_F(TaskDateTest, SummariesAfterEditsSpanTheirSubtasksAsAFullReadingGivesIt)
{
    // Summaries are stored as each group followed by its three sub-groups, 12 in all, so
    // summaries[5] is the first sub-group of the second group. The 36 leaves are stored in chain
    // order.
    std::vector<CComPtr<ITask>> summaries, leaves;
    for (int group = 0; group < 3; ++group) {
        CComPtr<ITask> top = AddTask(tree, 0, L"group");
        summaries.push_back(top);
        for (int sub = 0; sub < 3; ++sub) {
            CComPtr<ITask> middle = AddTask(tree, IdOf(top), L"sub");
            summaries.push_back(middle);
            for (int leaf = 0; leaf < 4; ++leaf) {
                CComPtr<ITask> task = AddTask(tree, IdOf(middle), L"leaf");
                // Durations vary between 8, 16 and 24 hours. For group 1, sub 1, leaf 2 the sum is
                // 4, and 4 % 3 = 1 gives 16 hours.
                Place(task, Monday + leaf, Hours(8.0 * (1 + (group + sub + leaf) % 3)));
                if (!leaves.empty()) {
                    EXPECT_EQ(tree->DependencyLink(IdOf(leaves.back()), IdOf(task), dtFinishToStart), S_OK);
                }
                leaves.push_back(task);
            }
        }
    }
    // Index 18, the third leaf in the middle sub-group of the middle group, with tasks linked on
    // both sides.
    ITask* middle = leaves[leaves.size() / 2];
    // Each round ends with a redo, so the edits add up. The vector still holds the deleted leaf
    // 11, but no later row uses it.
    const Edit edits[] = {
        {"a longer task in the middle pushes the chain", [&] { return middle->put_Duration(Hours(120)); }},
        {"shorter again pulls it back", [&] { return middle->put_Duration(Hours(8)); }},
        {"the first leaf moves later", [&] { return leaves.front()->SetStartEndDate(NextMonday); }},
        {"a start-to-start link from the first leaf",
         [&] { return tree->DependencyLink(IdOf(leaves.front()), IdOf(leaves[7]), dtStartToStart); }},
        {"a leaf of the last group becomes a milestone", [&] { return leaves[30]->put_IsMilestone(VARIANT_TRUE); }},
        {"an end moves", [&] { return leaves[5]->put_EndDate(NextMonday + 3); }},
        {"the last leaf of a sub-group is deleted", [&] { return tree->DeleteTask(IdOf(leaves[11])); }},
        {"the middle moves later", [&] { return middle->SetStartEndDate(NextMonday + 60); }},
        {"a leaf moves to another group", [&] { return tree->MoveTask(IdOf(leaves[2]), IdOf(summaries[5]), 0); }},
    };
    const auto summariesSpanSubtasks = [&] {
        for (ITask* summary : summaries) {
            const auto [first, last] = ScannedRange(Model(summary));
            EXPECT_EQ(DatesOf(summary).start, first);
            // Turns the exclusive end back into the stored form: a bare Tuesday becomes Monday,
            // while an end inside a day stays as it is.
            EXPECT_EQ(DatesOf(summary).end, HasTimePart(last) ? last : last - 1);
        }
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Leaves this edit as the one thing undo can take back.
        History().Clear();
        const std::string before = DumpTaskTree(tree);
        ASSERT_EQ(edit.run(), S_OK);
        const std::string after = DumpTaskTree(tree);
        summariesSpanSubtasks();
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), before);
        ASSERT_EQ(History().Redo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), after);
    }
}

} // namespace

} // namespace rux::model
