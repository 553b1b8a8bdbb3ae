/*
 * Checks MoveTask: where a task lands, which moves are refused, what is announced and how moves
 * are undone. The fixture builds one small tree for each test and then empties the history and the
 * event log, so that both show only what the test did. The undo test at the end makes a host of
 * its own for each case and compares text dumps of the whole tree before and after every step.
 */
#include "chart/model/core/tests/TaskTestSupport.h"

#include <vector>

namespace rux::model {

namespace {

using Lines = std::vector<std::string>;

// Roots a, b, c; a has subtasks a1 and a2.
class TaskMoveTest : public ::testing::Test {
protected:
    // IDs follow the order of adding: a is 1, b is 2, c is 3, a1 is 4 and a2 is 5. The tests below
    // use these numbers directly, so the order must stay.
    void SetUp() override
    {
        a = AddTask(tree, 0, L"a");
        b = AddTask(tree, 0, L"b");
        c = AddTask(tree, 0, L"c");
        a1 = AddTask(tree, IdOf(a), L"a1");
        a2 = AddTask(tree, IdOf(a), L"a2");
        History().Clear();
        host->sinks.Clear();
    }

    // Reads the list as it stands at the call, so a list object fetched once can be read again
    // after each move.
    std::vector<std::string> Names(ITasks* tasks)
    {
        std::vector<std::string> names;
        LONG count = 0;
        tasks->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITask> task;
            tasks->Item(i, &task);
            names.push_back(NameOf(task));
        }
        return names;
    }
    std::vector<std::string> RootNames()
    {
        CComPtr<ITasks> roots;
        tree->get_RootTasks(&roots);
        return Names(roots);
    }

    // Must be declared before tree, whose initialiser calls it.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    CComPtr<ITask> a, b, c, a1, a2;
};

TEST_F(TaskMoveTest, MovesWithinAListPutTheTaskAtTheIndex)
{
    // The index is the place the task has after the move. From a, b, c, taking a out leaves b, c,
    // and index 2 puts it last.
    EXPECT_EQ(tree->MoveTask(IdOf(a), 0, 2), S_OK);
    EXPECT_EQ(RootNames(), (Lines{"b", "c", "a"}));
    EXPECT_EQ(tree->MoveTask(IdOf(a), 0, 0), S_OK);
    EXPECT_EQ(RootNames(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(host->sinks.Lines("OnTaskMoved"), (Lines{"OnTaskMoved 1", "OnTaskMoved 1"}));
}

TEST_F(TaskMoveTest, RefusedAndEmptyMovesChangeNothing)
{
    // The task moved is a, with ID 1 at index 0. Index 3 equals the root count and gives S_FALSE
    // without a move. Parent 4 is a1, a subtask of a; parent 2 is b, which has no subtasks, so
    // index 1 is already past its end.
    struct Case {
        const char* what;
        LONG parent, index;
        HRESULT expected;
    } cases[] = {
        {"to its own place", 0, 0, S_FALSE},
        {"to the end of its own list", 0, 3, S_FALSE},
        {"under its own subtask", 4, 0, E_INVALIDARG},
        {"under itself", 1, 0, E_INVALIDARG},
        {"under a missing parent", 99, 0, E_INVALIDARG},
        {"beyond the end of another list", 2, 1, E_INVALIDARG},
        {"below -1", 0, -2, E_INVALIDARG},
    };
    // Inside this loop c is the case and hides the fixture's task of the same name.
    for (const Case& c : cases) {
        EXPECT_EQ(tree->MoveTask(IdOf(a), c.parent, c.index), c.expected) << c.what;
        EXPECT_EQ(RootNames(), (Lines{"a", "b", "c"})) << c.what;
    }
    EXPECT_TRUE(host->sinks.Lines("OnTaskMoved").empty());
    EXPECT_EQ(tree->MoveTask(99, 0, 0), E_INVALIDARG);
}

TEST_F(TaskMoveTest, MovingUnderAnotherTaskAndBackRestoresTheOldIndex)
{
    // b sits between a and c, so undo must remember its index 1 and not simply append it to the
    // root list.
    ASSERT_EQ(tree->MoveTask(IdOf(b), IdOf(a), 1), S_OK);
    CComPtr<ITasks> subtasks;
    a->get_Subtasks(&subtasks);
    EXPECT_EQ(Names(subtasks), (Lines{"a1", "b", "a2"}));
    EXPECT_EQ(RootNames(), (Lines{"a", "c"}));
    CComPtr<ITask> parent;
    b->get_ParentTask(&parent);
    EXPECT_EQ(parent, a);

    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(RootNames(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(Names(subtasks), (Lines{"a1", "a2"}));
    // The pointer must be empty before its address is passed again, or the reference it holds
    // would be lost. For a root task the call answers S_FALSE.
    parent.Release();
    EXPECT_EQ(b->get_ParentTask(&parent), S_FALSE);
}

TEST_F(TaskMoveTest, IndexesStayRightAfterInsertionsAndRemovals)
{
    // The roots become front, a, b, c, and without b they are front, a, c: c ends at 2 and a at 1.
    AddTask(tree, 0, L"front", 0);
    tree->DeleteTask(IdOf(b));
    LONG index = -1;
    c->get_Index(&index);
    EXPECT_EQ(index, 2);
    a->get_Index(&index);
    EXPECT_EQ(index, 1);
}

// A move under a task linked to the moved one breaks that link; undo moves the
// task out first and then puts the link back, and every step before stays undoable.
TEST(TaskMoveUndoTest, AMoveThatBreaksLinksToItsNewAncestorsIsUndoneAndRedone)
{
    // The links run from a to b and from b to c, so moving b under a makes its predecessor the
    // parent, and moving it under c its successor.
    struct Case {
        const char* what;
        RuxDependencyType type;
        bool successorBecomesParent;
    } cases[] = {
        {"start-to-start predecessor becomes the parent", dtStartToStart, false},
        {"finish-to-start predecessor becomes the parent", dtFinishToStart, false},
        {"finish-to-start successor becomes the parent", dtFinishToStart, true},
        {"start-to-start successor becomes the parent", dtStartToStart, true},
    };
    for (const Case& c : cases) {
        CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
        ITaskTree* tree = host->Tree();
        // Taken before anything is added, as the state that undoing every step has to return to.
        const std::string empty = DumpTaskTree(tree);
        CComPtr<ITask> a = AddTask(tree, 0, L"a");
        CComPtr<ITask> b = AddTask(tree, 0, L"b");
        CComPtr<ITask> c2 = AddTask(tree, 0, L"c");
        ASSERT_EQ(tree->DependencyLink(IdOf(a), IdOf(b), c.type), S_OK) << c.what;
        ASSERT_EQ(tree->DependencyLink(IdOf(b), IdOf(c2), c.type), S_OK) << c.what;
        const LONG parent = c.successorBecomesParent ? IdOf(c2) : IdOf(a);
        const std::string before = DumpTaskTree(tree);
        ASSERT_EQ(tree->MoveTask(IdOf(b), parent, -1), S_OK) << c.what;
        const std::string after = DumpTaskTree(tree);
        // If the dump did not show the move, the comparisons after undo and redo would prove
        // nothing.
        ASSERT_NE(after, before) << c.what;
        ASSERT_EQ(History().Undo(), S_OK) << c.what;
        EXPECT_EQ(DumpTaskTree(tree), before) << c.what;
        ASSERT_EQ(History().Redo(), S_OK) << c.what;
        EXPECT_EQ(DumpTaskTree(tree), after) << c.what;
        // After the redo the whole history is undone: the move, both links and the three adds.
        while (History().CountUndo() > 0)
            ASSERT_EQ(History().Undo(), S_OK) << c.what;
        EXPECT_EQ(DumpTaskTree(tree), empty) << c.what;
    }
}

} // namespace

} // namespace rux::model
