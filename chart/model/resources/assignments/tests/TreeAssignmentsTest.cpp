// Assignments of tasks that the tree makes, as the chart control's callers
// reach them: through ITaskTree and ITask only.

#include "chart/model/calendars/tests/CalendarTestSupport.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace rux::model {

namespace {

using tests::Mon;
using tests::Tue;

RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

// Ann works by the night calendar, on which Monday 9 April 2007 is a holiday;
// Bob works by the standard calendar.
class TreeAssignmentsTest : public ::testing::Test {
protected:
    // Giving Ann her calendar is itself an undoable edit, so history and events are emptied
    // afterwards; otherwise the step counts in the tests would include it.
    void SetUp() override
    {
        tests::SetDayType(host->night, Mon, wdNotWorking);
        ASSERT_EQ(ann->put_Calendar(host->night), S_OK);
        History().Clear();
        host->Sinks().Clear();
    }

    ITaskTree* Tree() { return &host->Tree(); }

    // Parent 0 puts the task at the root, and the position -1 is passed for every task made here.
    // A failure is reported with the task's name and leaves the result null.
    CComPtr<ITask> AddTask(LONG parentId, const wchar_t* name)
    {
        CComPtr<ITask> task;
        EXPECT_EQ(Tree()->AddTask(parentId, -1, Bstr(name), &task), S_OK) << TextOf(Bstr(name));
        return task;
    }

    CComPtr<ITaskResources> Assignments(ITask* task)
    {
        CComPtr<ITaskResources> assignments;
        EXPECT_EQ(task->get_Resources(&assignments), S_OK);
        return assignments;
    }

    // The tree's task of that ID now: undoing a deletion brings back a new object.
    CComPtr<ITask> Task(LONG id)
    {
        CComPtr<ITask> task;
        EXPECT_EQ(Tree()->GetTask(id, &task), S_OK) << id;
        return task;
    }

    CComPtr<ICalendar> CalendarOf(ITask* task)
    {
        CComPtr<ICalendar> calendar;
        EXPECT_EQ(task->get_Calendar(&calendar), S_OK);
        return calendar;
    }

    // Work without a resource is kept as employments of a special resource that the collection
    // hands out separately from the ordinary ones.
    CComPtr<IEmployments> UnassignedEmployments()
    {
        CComPtr<IResource> unassigned;
        CComPtr<IEmployments> employments;
        host->resources.get_UnassignedResource(&unassigned);
        unassigned->get_Employments(&employments);
        return employments;
    }

    // Employment records name their task by document GUID and task ID together, so looking one up
    // needs this GUID.
    CComBSTR DocumentGuid()
    {
        CComBSTR guid;
        Tree()->get_GUID(&guid);
        return guid;
    }

    // The tasks recorded as unassigned work of this document, by ascending ID.
    std::vector<LONG> UnassignedWork()
    {
        CComPtr<IEmployments> employments = UnassignedEmployments();
        CComBSTR guid = DocumentGuid();
        LONG count = 0;
        employments->get_Count(&count);
        std::vector<LONG> ids;
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IEmployment> record;
            CComBSTR document;
            // Starts at -1 so that a failed read shows up as an ID no task in these tests has.
            LONG taskId = -1;
            employments->Item(i, &record);
            record->get_DocumentGuid(&document);
            record->get_TaskID(&taskId);
            // The records carry their document's GUID, so those belonging to another document are
            // left out by comparing it with this tree's.
            if (TextOf(document) == TextOf(guid))
                ids.push_back(taskId);
        }
        // The order of the records is not what the tests are about; sorting lets them compare with
        // a plain list of IDs.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Tree and resources go into one text, so a single comparison finds a difference left on
    // either side of an assignment.
    std::string Dump() { return DumpTaskTree(Tree()) + DumpResources(&host->resources); }

    // Edits whose new object is not needed.
    HRESULT Assign(ITask* task, IResource* resource)
    {
        // The reference is dropped on return; the list keeps the assignment, and the caller only
        // needs the result code.
        CComPtr<ITaskResource> assignment;
        return Assignments(task)->Add(resource, &assignment);
    }

    HRESULT AddSubtask(LONG parentId, const wchar_t* name)
    {
        CComPtr<ITask> task;
        return Tree()->AddTask(parentId, -1, Bstr(name), &task);
    }

    // Declared before the host, so the parameters are published before the model is built and are
    // released after it.
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    // Ann is made first and Bob second, which gives them the IDs 1 and 2 that event lines show.
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    CComPtr<IResource> bob = host->AddResource(L"Bob");
};

TEST_F(TreeAssignmentsTest, TasksOfTheTreeHoldTheirAssignments)
{
    CComPtr<ITask> task = AddTask(0, L"task");
    CComPtr<ITaskResources> assignments = Assignments(task);
    CComPtr<ITask> owner;
    ASSERT_EQ(assignments->get_Task(&owner), S_OK);
    // The list must name the same object the tree handed out, not another wrapper for it.
    EXPECT_EQ(owner.p, task.p);

    CComPtr<ITaskResource> assignment;
    ASSERT_EQ(assignments->Add(bob, &assignment), S_OK);
    LONG count = 0;
    assignments->get_Count(&count);
    EXPECT_EQ(count, 1);
    // Bob's ID is 2, and exactly one addition is announced.
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceAdded"), (std::vector<std::string>{"OnTaskResourceAdded 2"}));

    // A removed task keeps its assignments but no longer hands them out.
    ASSERT_EQ(Tree()->DeleteTask(IdOf(task)), S_OK);
    CComPtr<ITaskResources> detached;
    EXPECT_EQ(task->get_Resources(&detached), E_FAIL);
    EXPECT_FALSE(detached);
    // The missing out parameter is reported even for a detached task, where a proper call would
    // give E_FAIL.
    EXPECT_EQ(task->get_Resources(nullptr), E_POINTER);
}

TEST_F(TreeAssignmentsTest, ATaskWorksByTheCalendarOfItsOnlyResource)
{
    CComPtr<ITask> task = AddTask(0, L"task");
    ASSERT_EQ(task->put_StartDate(Mon), S_OK);
    History().Clear();
    // With no assignment the task works by the standard calendar, on which Monday is kept as the
    // start.
    EXPECT_EQ(CalendarOf(task).p, host->standard.p);
    const std::string unassigned = Dump();

    // Monday is no working day for Ann: the task moves to Tuesday, keeping its duration.
    CComPtr<ITaskResource> annOnTask = host->Assign(task, ann);
    EXPECT_EQ(CalendarOf(task).p, host->night.p);
    DATE start = 0;
    task->get_StartDate(&start);
    EXPECT_EQ(start, Tue);
    // The move to Tuesday follows from the assignment, so both must share one step: a single undo
    // has to bring back Monday too.
    EXPECT_EQ(History().CountUndo(), 1) << "the assignment and its date correction are one step";
    const std::string withAnn = Dump();

    // With two resources the task works by the default calendar again.
    host->Assign(task, bob);
    EXPECT_EQ(CalendarOf(task).p, host->standard.p);

    // There are two steps by now, Ann's and Bob's. The first undo removes Bob and makes Ann the
    // only resource again, so her calendar applies once more; the second leaves the task
    // unassigned.
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(Dump(), withAnn);
    EXPECT_EQ(CalendarOf(task).p, host->night.p);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(Dump(), unassigned);
    EXPECT_EQ(CalendarOf(task).p, host->standard.p);
    // One redo replays only Ann's step, date correction included.
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(Dump(), withAnn);
}

// Every bar may move, so every assignment edit counts as a change of the model.
TEST_F(TreeAssignmentsTest, AssignmentEditsCountAsModelChanges)
{
    CComPtr<ITask> task = AddTask(0, L"task");
    // The rows depend on their order: undo takes back the assignment, redo restores it, and only
    // then is there something to unassign.
    const struct {
        const char* what;
        std::function<HRESULT()> run;
    } edits[] = {
        {"assign", [&] { return Assign(task, ann); }},
        {"undo", [&] { return History().Undo(); }},
        {"redo", [&] { return History().Redo(); }},
        {"unassign", [&] { return Assignments(task)->Delete(IdOf(ann)); }},
    };
    for (const auto& edit : edits) {
        // Taken anew for each row, so an edit can't pass on the strength of an earlier one's
        // count.
        const unsigned long long before = ModelContext::ChangeCount();
        ASSERT_EQ(edit.run(), S_OK) << edit.what;
        // Only a rise is required, since one edit may count as several changes.
        EXPECT_GT(ModelContext::ChangeCount(), before) << edit.what;
    }
}

// A view that measures again only the tasks that changed must hear of every
// edit that can move a task's bar: it is either told the task or told to
// measure everything again.
TEST_F(TreeAssignmentsTest, ResourceAndAssignmentEditsReachViewsThatFollowTaskChanges)
{
    CComPtr<ITask> assigned = AddTask(0, L"assigned");
    CComPtr<ITask> other = AddTask(0, L"other");
    // Assigned before the loop, so that Ann is this task's only resource when her calendar changes
    // in the first row.
    host->Assign(assigned, ann);
    // The undo row reverts the calendar edit directly before it, so the two must stay next to each
    // other. The last member is the task whose bar the edit can move.
    const struct {
        const char* what;
        std::function<HRESULT()> run;
        ITask* task;
    } edits[] = {
        {"calendar of the only resource", [&] { return ann->put_Calendar(host->standard); }, assigned},
        {"undo of the calendar", [&] { return History().Undo(); }, assigned},
        {"name of the resource", [&] { return ann->put_Name(Bstr(L"Anne")); }, assigned},
        {"assign a resource", [&] { return Assign(other, ann); }, other},
        {"unassign it", [&] { return Assignments(other)->Delete(IdOf(ann)); }, other},
    };
    for (const auto& edit : edits) {
        // The count is read just before the edit, so the visit covers this edit's changes and not
        // those of earlier rows.
        const unsigned long long since = ModelContext::ChangeCount();
        ASSERT_EQ(edit.run(), S_OK) << edit.what;
        bool listed = false;
        const bool complete =
            ModelContext::VisitTaskChangesSince(since, [&](ITask* task) { listed = listed || task == edit.task; });
        // An incomplete answer passes, because the view then measures everything again. Only a
        // visit that claims to be complete yet leaves out the task would let a bar go stale.
        EXPECT_TRUE(!complete || listed) << edit.what;
    }
}

TEST_F(TreeAssignmentsTest, TaskAndProjectCostCountTheAssignments)
{
    // Ann's cost runs with time, 100 for each day of work, and so belongs to the variable part.
    // Bob's is charged per visit and lands in the fixed part, whatever the duration.
    ASSERT_EQ(ann->put_Unit(Bstr(L"daily")), S_OK);
    ASSERT_EQ(ann->put_Cost(100), S_OK);
    ASSERT_EQ(bob->put_Unit(Bstr(L"per visit")), S_OK);
    ASSERT_EQ(bob->put_Cost(50), S_OK);
    CComPtr<ITask> summary = AddTask(0, L"summary");
    CComPtr<ITask> design = AddTask(IdOf(summary), L"design");
    CComPtr<ITask> build = AddTask(IdOf(summary), L"build");
    CComPtr<ITask> review = AddTask(0, L"review");
    ASSERT_EQ(design->put_Duration(2), S_OK); // two working days of 24 hours: six days of 8 hours
    // Two days of 24 hours are 48 hours, or six days of 8 hours; at 100 a day and half units that
    // is 6 * 100 * 0.5 = 300.
    host->Assign(design, ann)->put_Units(50);
    host->Assign(build, bob);
    host->Assign(review, ann);
    host->Assign(review, bob);

    double reviewDays = 0;
    review->get_Duration(&reviewDays);
    // Worked out from the duration the task really has: a duration of 1 would give 100 * 24 / 8 =
    // 300. Ann has full units here, so no further factor applies.
    const double reviewVariable = 100 * reviewDays * 24 / 8;
    const struct {
        const char* what;
        ITask* task;
        double fixed;
        double variable;
    } cases[] = {
        {"half units for six days at 100 a day", design, 0, 300},
        {"one visit", build, 50, 0},
        {"a summary adds its subtasks", summary, 50, 300},
        {"two resources add up", review, 50, reviewVariable},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the call wrote both figures, as 0 is an expected result in
        // some rows.
        double fixed = -1, variable = -1;
        ASSERT_EQ(c.task->GetCost(&fixed, &variable), S_OK) << c.what;
        EXPECT_NEAR(fixed, c.fixed, 1e-9) << c.what;
        EXPECT_NEAR(variable, c.variable, 0.005) << c.what;
    }
    double project = 0;
    ASSERT_EQ(Tree()->GetProjectCost(&project), S_OK);
    // Only the root tasks are summed: the summary brings 50 fixed and 300 variable, the review 50
    // and its variable part. Adding design and build as well would count them twice.
    EXPECT_NEAR(project, 50 + 300 + 50 + reviewVariable, 0.01);

    ASSERT_EQ(Tree()->DeleteTask(IdOf(build)), S_OK);
    ASSERT_EQ(Tree()->GetProjectCost(&project), S_OK);
    // Without build its visit of 50 is gone, while design's 300 stays.
    EXPECT_NEAR(project, 300 + 50 + reviewVariable, 0.01);
    ASSERT_EQ(History().Undo(), S_OK);
    ASSERT_EQ(Tree()->GetProjectCost(&project), S_OK);
    EXPECT_NEAR(project, 50 + 300 + 50 + reviewVariable, 0.01) << "the deleted task comes back with its assignment";
}

// The project cost is kept between edits; every kind of edit that changes a
// cost must give the new figure at the next call.
TEST_F(TreeAssignmentsTest, ProjectCostFollowsEveryEditThatChangesIt)
{
    ASSERT_EQ(ann->put_Unit(Bstr(L"daily")), S_OK);
    ASSERT_EQ(ann->put_Cost(100), S_OK);
    ASSERT_EQ(bob->put_Cost(50), S_OK);
    // The project is the only root task, so its own cost and the cost of the whole project must be
    // the same figure.
    CComPtr<ITask> project = AddTask(0, L"project");
    CComPtr<ITask> work = AddTask(IdOf(project), L"work");
    AddTask(IdOf(project), L"other");
    ASSERT_EQ(work->put_StartDate(Mon), S_OK);
    ASSERT_EQ(work->put_Duration(2), S_OK);
    CComPtr<ITaskResource> annOnWork = host->Assign(work, ann);
    CComPtr<ITaskResource> bobOnWork;

    // The rows build on each other and are not undone in between. The undo row must directly
    // follow the change of units, and Bob has to be added before his assignment can be removed at
    // the end.
    const struct {
        const char* what;
        std::function<HRESULT()> edit;
    } cases[] = {
        {"duration", [&] { return work->put_Duration(4); }},
        {"resource cost", [&] { return ann->put_Cost(120); }},
        {"load", [&] { return ann->put_Load(50); }},
        {"new assignment", [&] { return Assignments(work)->Add(bob, &bobOnWork); }},
        {"assignment units", [&] { return annOnWork->put_Units(50); }},
        {"undo of the units", [&] { return History().Undo(); }},
        {"a day of the resource's calendar",
         [&] { return host->night->SelectDate(Tue) | host->night->put_WorkingDay(wdNotWorking); }},
        {"resource calendar", [&] { return ann->put_Calendar(host->standard); }},
        {"hours of the cost unit", [&] { return parameters->SetParameter(Bstr(L"daily"), 4); }},
        {"assignment removed", [&] { return Assignments(work)->Delete(IdOf(bob)); }},
    };
    double before = 0;
    // This first call makes the tree work out a figure it can keep, so an edit that fails to drop
    // that figure is caught in the loop.
    ASSERT_EQ(Tree()->GetProjectCost(&before), S_OK);
    for (const auto& c : cases) {
        ASSERT_EQ(c.edit(), S_OK) << c.what;
        double fixed = 0, variable = 0, cost = 0;
        ASSERT_EQ(project->GetCost(&fixed, &variable), S_OK) << c.what;
        ASSERT_EQ(Tree()->GetProjectCost(&cost), S_OK) << c.what;
        // The summary's cost serves as the check on the project's figure; a stale project cost
        // would differ from it.
        EXPECT_DOUBLE_EQ(cost, fixed + variable) << c.what;
        // Guards the table itself: a row that left the cost alone could not show whether the kept
        // figure is refreshed.
        EXPECT_NE(cost, before) << c.what << " changes the cost";
        // The next row is compared with this result, not with the cost before the loop.
        before = cost;
    }
}

TEST_F(TreeAssignmentsTest, EveryAssignmentEditIsUndoneAndRedoneExactly)
{
    CComPtr<ITask> summary = AddTask(0, L"summary");           // 1
    CComPtr<ITask> first = AddTask(IdOf(summary), L"first");   // 2
    CComPtr<ITask> second = AddTask(IdOf(summary), L"second"); // 3
    ASSERT_EQ(first->put_StartDate(Mon), S_OK);
    // Units of 70 instead of the initial 100 make an undo that loses them visible in the dump.
    host->Assign(second, bob)->put_Units(70);
    History().Clear();

    // The rows look their tasks up by ID when they run. The pointers above may name objects that
    // left the tree, since undoing the deletion of task 3 brings back a new one.
    const struct {
        const char* what;
        std::function<HRESULT()> run;
    } edits[] = {
        {"assign on another calendar", [&] { return Assign(Task(2), ann); }},
        {"assign a second resource", [&] { return Assign(Task(3), ann); }},
        {"unassign", [&] { return Assignments(Task(3))->Delete(IdOf(bob)); }},
        {"unassign all", [&] { return Assignments(Task(3))->DeleteAll(); }},
        {"units",
         [&] {
             CComPtr<ITaskResource> assignment;
             Assignments(Task(3))->ItemByID(IdOf(bob), &assignment);
             return assignment->put_Units(20);
         }},
        {"delete the resource", [&] { return host->resources.Delete(IdOf(bob)); }},
        {"a subtask takes the assignments", [&] { return AddSubtask(3, L"sub"); }},
        {"delete the assigned task", [&] { return Tree()->DeleteTask(3); }},
        {"move the assigned task under the other", [&] { return Tree()->MoveTask(3, 2, 0); }},
    };
    for (const auto& edit : edits) {
        const std::string before = Dump();
        ASSERT_EQ(edit.run(), S_OK) << edit.what;
        const std::string after = Dump();
        // An edit without effect would pass the undo and redo comparisons below without testing
        // them.
        EXPECT_NE(after, before) << edit.what;
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        EXPECT_EQ(Dump(), before) << edit.what;
        ASSERT_EQ(History().Redo(), S_OK) << edit.what;
        EXPECT_EQ(Dump(), after) << edit.what;
        // Undone a second time, both to test undo after a redo and to hand the next row the
        // starting state.
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        EXPECT_EQ(Dump(), before) << edit.what;
        // Drops the undone step, which could still be redone, so that it can't mix with the next
        // row's.
        History().Clear();
    }
}

// Leaf tasks without assignments are the unassigned resource's work, whatever
// the edit that made them leaves or summaries, and whichever way it is replayed.
TEST_F(TreeAssignmentsTest, UnassignedWorkFollowsTheShapeOfTheTree)
{
    using Ids = std::vector<LONG>;
    CComPtr<ITask> one = AddTask(0, L"one"); // 1
    CComPtr<ITask> two = AddTask(0, L"two"); // 2
    CComPtr<ITask> sub = AddTask(1, L"sub"); // 3, under one
    // Task 1 has a subtask and is a summary, so it is not work of its own; the leaves 2 and 3 are.
    EXPECT_EQ(UnassignedWork(), (Ids{2, 3}));
    // An assignment takes task 2 out of the unassigned work, which leaves 3.
    host->Assign(two, bob);
    EXPECT_EQ(UnassignedWork(), (Ids{3}));
    History().Clear();

    // Each row starts from task 3 under 1 and task 2 assigned to Bob. Moving 3 under 2, for
    // example, makes 1 a leaf and 2 a summary, so 1 and 3 remain. Both rows that add a task expect
    // ID 4, as the undo in between frees it again.
    const struct {
        const char* what;
        std::function<HRESULT()> run;
        Ids after;
    } edits[] = {
        {"add a subtask to a leaf", [&] { return AddSubtask(3, L"deep"); }, Ids{4}},
        {"add a root task", [&] { return AddSubtask(0, L"root"); }, Ids{3, 4}},
        {"delete the only subtask", [&] { return Tree()->DeleteTask(3); }, Ids{1}},
        {"move the only subtask to the root", [&] { return Tree()->MoveTask(3, 0, -1); }, Ids{1, 3}},
        {"move a subtask under the assigned leaf", [&] { return Tree()->MoveTask(3, 2, -1); }, Ids{1, 3}},
        {"unassign the last resource", [&] { return Assignments(two)->Delete(IdOf(bob)); }, Ids{2, 3}},
        {"delete a summary with its subtask", [&] { return Tree()->DeleteTask(1); }, Ids{}},
    };
    for (const auto& edit : edits) {
        // Read inside the loop, so undo is compared with the state this row really started from.
        const Ids before = UnassignedWork();
        ASSERT_EQ(edit.run(), S_OK) << edit.what;
        const Ids after = UnassignedWork();
        EXPECT_EQ(after, edit.after) << edit.what;
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        EXPECT_EQ(UnassignedWork(), before) << edit.what;
        ASSERT_EQ(History().Redo(), S_OK) << edit.what;
        EXPECT_EQ(UnassignedWork(), after) << edit.what;
        // Puts the tree back for the next row, whose expected IDs assume the starting shape.
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        History().Clear();
    }
}

// A refused move puts the task back: its old parent is a summary again and the
// parent it would have had stays a leaf.
TEST_F(TreeAssignmentsTest, ARefusedMoveLeavesTheUnassignedWorkAsItWas)
{
    using Ids = std::vector<LONG>;
    CComPtr<ITask> summary = AddTask(0, L"summary"); // 1
    CComPtr<ITask> moved = AddTask(1, L"moved");     // 2, the only subtask
    CComPtr<ITask> target = AddTask(0, L"target");   // 3
    CComPtr<ITask> between = AddTask(0, L"between"); // 4
    // The links make 4 follow 2 and 3 follow 4. With 2 moved under 3, a parent would have to wait
    // for its own subtask, which closes a circle.
    ASSERT_EQ(Tree()->DependencyLink(2, 4, dtFinishToStart), S_OK);
    ASSERT_EQ(Tree()->DependencyLink(4, 3, dtFinishToStart), S_OK);
    const Ids before = UnassignedWork();
    EXPECT_EQ(before, (Ids{2, 3, 4}));
    const std::string tree = Dump();

    // The circle exists only at the new place, so the refusal must leave 2 under 1: task 1 stays a
    // summary and 3 a leaf.
    EXPECT_EQ(Tree()->MoveTask(2, 3, -1), RUX_E_CIRCULAR_DEPENDENCY) << "2 would come after its own parent";
    EXPECT_EQ(UnassignedWork(), before);
    // This move is refused for the shape of the tree alone and has its own error code; the links
    // play no part.
    EXPECT_EQ(Tree()->MoveTask(1, 2, -1), E_INVALIDARG) << "a task cannot go under its own subtask";
    EXPECT_EQ(UnassignedWork(), before);
    // The unassigned work could match while dates or links had changed, so the whole dump is
    // compared too.
    EXPECT_EQ(Dump(), tree);
}

// A record of unassigned work copies the task as it is after every change.
TEST_F(TreeAssignmentsTest, UnassignedRecordFollowsTheTasksChanges)
{
    CComPtr<ITask> task = AddTask(0, L"task");
    // The changes come after the record was made, so a copy taken only at creation would still
    // hold the old name and start.
    ASSERT_EQ(task->put_Name(Bstr(L"renamed")), S_OK);
    ASSERT_EQ(task->put_StartDate(Mon), S_OK);
    CComPtr<IEmployment> record;
    // The record is looked up after the edits by document and task ID, which the edits leave as
    // they were.
    ASSERT_EQ(UnassignedEmployments()->Find(DocumentGuid(), IdOf(task), &record), S_OK);
    CComBSTR name;
    DATE start = 0, taskEnd = 0, recordEnd = 0;
    record->get_TaskName(&name);
    record->get_StartDate(&start);
    record->get_EndDate(&recordEnd);
    task->get_EndDate(&taskEnd);
    EXPECT_EQ(TextOf(name), L"renamed");
    EXPECT_EQ(start, Mon);
    // The end depends on calendar and duration, so it is compared with the task's own end and not
    // with a fixed date.
    EXPECT_EQ(recordEnd, taskEnd);
}

// A task that works on a day only its resource's calendar works keeps that
// start when its deletion is undone, its subtask's as well as its own.
TEST_F(TreeAssignmentsTest, UndoOfADeletionKeepsAStartOnTheResourcesOwnWorkingDay)
{
    using tests::Sat;
    // Opens Saturday from 8 to 12 on Ann's calendar only. SelectDate comes first because the calls
    // after it set the day that is selected.
    ASSERT_EQ(host->night->SelectDate(Sat), S_OK);
    ASSERT_EQ(host->night->put_WorkingDay(wdNotDefault), S_OK);
    ASSERT_EQ(host->night->put_TimeFrom(0, tests::Hours(8)), S_OK);
    ASSERT_EQ(host->night->put_TimeTo(0, tests::Hours(12)), S_OK);
    CComPtr<ITask> summary = AddTask(0, L"summary");
    CComPtr<ITask> task = AddTask(IdOf(summary), L"task");
    // Assigned before the start is set: until Ann is the only resource, the task works by a
    // calendar on which Saturday is no working day and would be moved off it.
    host->Assign(task, ann);
    ASSERT_EQ(task->put_StartDate(Sat), S_OK);
    // Two hours fit into Saturday's four working hours.
    ASSERT_EQ(task->put_Duration(tests::Hours(2)), S_OK);
    DATE start = 0;
    task->get_StartDate(&start);
    // Stops the test here if the start was moved already, since the undo checks below would then
    // prove nothing.
    ASSERT_DOUBLE_EQ(start, Sat);

    // Both IDs are read before the first deletion. The first round deletes the task itself, the
    // second its parent, where the task goes and comes back as a subtask.
    for (LONG deleted : {IdOf(task), IdOf(summary)}) {
        const std::string before = Dump();
        ASSERT_EQ(Tree()->DeleteTask(deleted), S_OK);
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(Dump(), before) << deleted;
        // Read from the tree by ID, because the task pointer above still names the deleted object.
        Task(2)->get_StartDate(&start);
        EXPECT_DOUBLE_EQ(start, Sat) << deleted;
    }
}

} // namespace

} // namespace rux::model
