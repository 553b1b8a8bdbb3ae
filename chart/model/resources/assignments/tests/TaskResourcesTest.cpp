/*
 * Checks one task's assignment list through its COM interface: ordering, refusals, events, undo
 * and units. The fixture makes a model host, one task and three resources, then empties the undo
 * history and the event log, so a test counts only what it caused. Edits go in through the list or
 * an assignment. They are judged by the recorded event lines, the number of undo steps and text
 * dumps of the model, which must match again after an undo.
 */
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

namespace rux::model {

namespace {

// The undo manager is a single shared instance, so steps left by other code stay in it until
// Clear.
RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

class TaskResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The IDs are chosen here so that a resource's ID is also its index in the array. The gaps
        // leave 5 free as an ID that exists but lies between two assigned ones.
        for (LONG id : {3, 5, 7})
            ASSERT_EQ(host->resources.AddWithID(id, Bstr(L"r"), &Slot(id).p), S_OK);
        // Adding the resources may leave steps and events behind; the tests compare exact counts
        // and log lines, so both start empty.
        History().Clear();
        host->Sinks().Clear();
    }

    // The ID indexes an array of eight without a check, so it must stay within 0 to 7.
    CComPtr<IResource>& Slot(LONG id) { return resource[id]; }

    // Reads through Item and get_Resource, as a client would, so the order returned is the one
    // clients see.
    std::vector<LONG> AssignedIds(RuxTaskResources& assignments)
    {
        std::vector<LONG> ids;
        for (LONG i = 0; i < assignments.Count(); ++i) {
            CComPtr<ITaskResource> assignment;
            CComPtr<IResource> assigned;
            assignments.Item(i, &assignment);
            assignment->get_Resource(&assigned);
            ids.push_back(IdOf(assigned));
        }
        return ids;
    }

    // Members are built in this order and destroyed in reverse: the task needs the host, and the
    // list is a reference into the task, valid only while the task lives.
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<RuxTask> task = host->AddTask(L"task");
    RuxTaskResources& assignments = task->Assignments();
    CComPtr<IResource> resource[8];
};

TEST_F(TaskResourcesTest, AssignmentsAreSortedByResourceId)
{
    // 7 goes in before 3, so a list kept in order of insertion would give 7, 3 and fail.
    host->Assign(task, resource[7]);
    host->Assign(task, resource[3]);
    EXPECT_EQ(AssignedIds(assignments), (std::vector<LONG>{3, 7}));
    CComPtr<ITaskResource> assignment;
    ASSERT_EQ(assignments.ItemByID(7, &assignment), S_OK);
    CComPtr<IResource> assigned;
    assignment->get_Resource(&assigned);
    EXPECT_EQ(assigned.p, resource[7].p);
    // Emptied first, so that the null check after the failed lookup proves something and the held
    // reference is not overwritten.
    assignment.Release();
    EXPECT_EQ(assignments.ItemByID(5, &assignment), E_INVALIDARG);
    EXPECT_FALSE(assignment);
    // With two assignments the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(assignments.Item(2, &assignment), E_INVALIDARG);
    EXPECT_FALSE(assignment);

    CComPtr<ITask> owner;
    ASSERT_EQ(assignments.get_Task(&owner), S_OK);
    EXPECT_EQ(owner.p, static_cast<ITask*>(task.p));
}

TEST_F(TaskResourcesTest, AddingAnnouncesInOneTransaction)
{
    CComPtr<ITaskResource> assignment = host->Assign(task, resource[5]);
    // The transaction must open before anything else is announced, so that listeners can group
    // what follows.
    EXPECT_EQ(host->Sinks().log.front(), "BeginningTransaction ucModifyTaskResource");
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceAdded"), (std::vector<std::string>{"OnTaskResourceAdded 5"}));
    EXPECT_EQ(host->Sinks().Lines("OnTaskChanged"), (std::vector<std::string>{"OnTaskChanged 1 mask=16384 fire=1"}));
    EXPECT_EQ(History().CountUndo(), 1);
    CComBSTR caption;
    History().GetUndoCaption(1, &caption);
    EXPECT_EQ(TextOf(caption), L"ucModifyTaskResource");
    LONG units = 0;
    assignment->get_Units(&units);
    // 100 is what an assignment starts with when nobody sets its units.
    EXPECT_EQ(units, 100);
}

TEST_F(TaskResourcesTest, RefusedAdditionsRecordNothing)
{
    host->Assign(task, resource[3]);
    CComPtr<IResource> removed = host->AddResource(L"leaving");
    ASSERT_EQ(host->resources.Delete(IdOf(removed)), S_OK);
    // Creating and deleting the extra resource must not count in the checks for zero undo steps
    // below.
    History().Clear();
    const std::string before = DumpAssignments(host->Tree());

    struct Case {
        const char* what;
        IResource* resource;
        HRESULT result;
    };
    CComPtr<IResource> unassigned;
    host->resources.get_UnassignedResource(&unassigned);
    // A resource that is already assigned gives E_FAIL, while one that can't be assigned at all
    // gives E_INVALIDARG; callers can tell the two apart.
    const Case cases[] = {
        {"twice", resource[3], E_FAIL},
        {"null", nullptr, E_POINTER},
        {"left the list", removed, E_INVALIDARG},
        {"unassigned resource", unassigned, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        CComPtr<ITaskResource> assignment;
        EXPECT_EQ(assignments.Add(c.resource, &assignment), c.result) << c.what;
        EXPECT_FALSE(assignment) << c.what;
        EXPECT_EQ(History().CountUndo(), 0) << c.what;
        EXPECT_EQ(DumpAssignments(host->Tree()), before) << c.what;
    }
    // Resource 7 exists but is not assigned to this task, and deleting it is refused without a
    // step.
    EXPECT_EQ(assignments.Delete(7), E_INVALIDARG);
    EXPECT_EQ(History().CountUndo(), 0);
}

TEST_F(TaskResourcesTest, SummaryTasksTakeNoAssignments)
{
    CComPtr<ITask> subtask;
    // Creating the subtask directly in the collection leaves no undo step, which the count of zero
    // below relies on.
    ASSERT_EQ(task->Subtasks().CreateTaskInCollection(-1, -1, Bstr(L"sub"), &subtask), S_OK);
    CComPtr<ITaskResource> assignment;
    EXPECT_EQ(assignments.Add(resource[3], &assignment), E_INVALIDARG);
    EXPECT_EQ(History().CountUndo(), 0);

    // The subtask is still there, but once filtered it no longer makes the task refuse
    // assignments.
    static_cast<RuxTask*>(subtask.p)->Properties().filtered = VARIANT_TRUE;
    EXPECT_EQ(assignments.Add(resource[3], &assignment), S_OK);
}

TEST_F(TaskResourcesTest, DeleteAllIsOneStepThatUndoesWithUnits)
{
    // Units of 30 and 150 differ from the initial 100, so an undo that brought assignments back
    // with default units would show in the dump.
    host->Assign(task, resource[3])->put_Units(30);
    host->Assign(task, resource[5])->put_Units(150);
    host->Assign(task, resource[7]);
    History().Clear();
    const std::string before = DumpResources(&host->resources) + DumpAssignments(host->Tree());
    host->Sinks().Clear();

    ASSERT_EQ(assignments.DeleteAll(), S_OK);
    EXPECT_EQ(assignments.Count(), 0);
    EXPECT_EQ(History().CountUndo(), 1);
    CComBSTR caption;
    History().GetUndoCaption(1, &caption);
    EXPECT_EQ(TextOf(caption), L"ucDeleteAllTaskResources");
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceDeleted"),
              (std::vector<std::string>{"OnTaskResourceDeleted 7 fire=1", "OnTaskResourceDeleted 5 fire=1",
                                        "OnTaskResourceDeleted 3 fire=1"}));

    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(DumpResources(&host->resources) + DumpAssignments(host->Tree()), before);
}

TEST_F(TaskResourcesTest, UnitsAreRecordedAndCheckedByTheUnit)
{
    CComPtr<ITaskResource> assignment = host->Assign(task, resource[3]);
    History().Clear();
    host->Sinks().Clear();
    LONG units = 0;

    // The range check comes before recording: a refused value must leave no step to undo.
    EXPECT_EQ(assignment->put_Units(-5), E_INVALIDARG);
    EXPECT_EQ(History().CountUndo(), 0);
    // Units above 100 are accepted; only the negative value is refused here.
    ASSERT_EQ(assignment->put_Units(150), S_OK);
    assignment->get_Units(&units);
    EXPECT_EQ(units, 150);
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceChanged"), (std::vector<std::string>{"OnTaskResourceChanged 3"}));

    ASSERT_EQ(History().Undo(), S_OK);
    assignment->get_Units(&units);
    EXPECT_EQ(units, 100);
    ASSERT_EQ(History().Redo(), S_OK);
    assignment->get_Units(&units);
    EXPECT_EQ(units, 150);
}

TEST_F(TaskResourcesTest, RemovedAssignmentHasNoListAndTakesUnitsAtOnce)
{
    // The client's reference keeps the assignment alive after it has left the list, which is the
    // state tested below.
    CComPtr<ITaskResource> assignment = host->Assign(task, resource[3]);
    ASSERT_EQ(assignments.Delete(3), S_OK);
    History().Clear();
    host->Sinks().Clear();

    CComPtr<ITaskResources> list;
    EXPECT_EQ(assignment->get_TaskResources(&list), E_FAIL);
    EXPECT_FALSE(list);
    CComPtr<IResource> assigned;
    EXPECT_EQ(assignment->get_Resource(&assigned), E_FAIL);
    EXPECT_FALSE(assigned);
    // Without a list there is nothing to record or announce, so the value is set directly, yet
    // negative units are still refused.
    EXPECT_EQ(assignment->put_Units(60), S_OK);
    EXPECT_EQ(assignment->put_Units(-1), E_INVALIDARG);
    LONG units = 0;
    assignment->get_Units(&units);
    EXPECT_EQ(units, 60);
    EXPECT_EQ(History().CountUndo(), 0);
    EXPECT_TRUE(host->Sinks().log.empty());
}

TEST_F(TaskResourcesTest, AddUndoAndRedoRestoreTheModel)
{
    const std::string before = DumpResources(&host->resources) + DumpAssignments(host->Tree());
    CComPtr<ITaskResource> assignment = host->Assign(task, resource[5]);
    // The state after the edit is kept as well, so redo is held to the whole model and not just to
    // the assignment's presence.
    const std::string after = DumpResources(&host->resources) + DumpAssignments(host->Tree());
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(DumpResources(&host->resources) + DumpAssignments(host->Tree()), before);
    CComPtr<IResource> assigned;
    EXPECT_EQ(assignment->get_Resource(&assigned), E_FAIL) << "the undone assignment is detached";
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(DumpResources(&host->resources) + DumpAssignments(host->Tree()), after);
}

} // namespace

} // namespace rux::model
