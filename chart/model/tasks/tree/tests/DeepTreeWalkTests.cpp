// Walks over the whole tree on a chain of tasks each nested in the one before,
// far deeper than the call stack could follow one call per level: every walk
// keeps its own list of open levels.

#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

namespace rux::model {

namespace {

class DeepChainTest : public ::testing::Test {
protected:
    // Deep enough that a call per level overflows the stack.
    static constexpr LONG kDepth = 20000;

    // A calendar the dates are worked out in, as a document has, not one made per task.
    void SetUp() override
    {
        calendars->Add(Bstr(L"Standard"), &calendar);
        ModelContext::SetDefaultCalendar(calendar);
    }
    void TearDown() override { ModelContext::SetDefaultCalendar(nullptr); }

    // The chain is made as a document's reader makes it, without undo or
    // events, so that a deep one is quick to build.
    void Build(LONG depth, VARIANT_BOOL dateRules)
    {
        ASSERT_EQ(tree->put_AutocorrectTaskDates(dateRules), S_OK);
        RuxTasks* list = &host->tree.RootTaskList();
        for (LONG level = 0; level < depth; ++level) {
            CComPtr<ITask> task;
            ASSERT_EQ(list->CreateTaskInCollection(-1, -1, nullptr, &task), S_OK);
            list = &host->tree.FindTask(IdOf(task))->Subtasks();
            if (level == 0)
                top = task;
            deepest = task;
        }
        History().Clear();
    }

    LONG TaskCount()
    {
        CComPtr<IEnumTasks> all;
        LONG count = -1;
        tree->EnumTasks(&all);
        all->get_Count(&count);
        return count;
    }

    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> calendar;
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    CComPtr<ITask> top, deepest;
};

TEST_F(DeepChainTest, DatesCostAndCriticalPathAreWorkedOutThroughTheWholeChain)
{
    Build(kDepth, VARIANT_FALSE);
    Place(deepest, 46000, 3);
    // Turning the date rules on brings every summary in line with the deepest task.
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_TRUE), S_OK);
    const TaskDates leaf = DatesOf(deepest);
    ExpectDates(top, leaf.start, leaf.end, "the chain's top");

    DOUBLE fixed = -1, variable = -1;
    ASSERT_EQ(top->GetCost(&fixed, &variable), S_OK);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(variable, 0);

    ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(host->tree.FindTask(IdOf(deepest))->IsCritical());
    EXPECT_TRUE(host->tree.FindTask(IdOf(top))->IsCritical());
}

// With the date rules on from the start only the link's own walks go down the
// chain, which takes a deeper one to overflow a call per level.
TEST_F(DeepChainTest, ALinkToTheChainReachesItsLeafAndChecksForLoops)
{
    Build(4 * kDepth, VARIANT_TRUE);
    CComPtr<ITask> before = AddTask(tree, 0, L"before");
    Place(before, 46010, 2);
    ASSERT_EQ(tree->DependencyLink(IdOf(before), IdOf(top), dtFinishToStart), S_OK);
    EXPECT_GE(DatesOf(deepest).start, DatesOf(before).end);
    // The other way round would close a loop through the chain's leaf.
    EXPECT_NE(tree->DependencyLink(IdOf(deepest), IdOf(before), dtFinishToStart), S_OK);
}

TEST_F(DeepChainTest, TheChainIsDeletedAndRestoredAndDetachedWhole)
{
    Build(kDepth, VARIANT_FALSE);
    host->tree.RemoveResourceFromTasks(1);

    ASSERT_EQ(tree->DeleteTask(IdOf(top)), S_OK);
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_EQ(History().CountUndo(), 1);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(TaskCount(), kDepth);

    host->tree.RootTaskList().Clear();
    EXPECT_EQ(TaskCount(), 0);
    LONG id = 0;
    EXPECT_EQ(deepest->get_ID(&id), S_OK);
    EXPECT_EQ(id, -1);
}

} // namespace

} // namespace rux::model
