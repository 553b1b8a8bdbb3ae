/*
 * Drives a task tree through its COM interfaces and, where those do not reach, through the model
 * object that the host exposes as host->tree. Each test gets a new host, adds tasks with the
 * AddTask helper, which takes a parent ID (0 for the root list), and then checks return codes, out
 * values and the state left behind. IDs are handed out in the order of adding, so many expected
 * values depend on the order of the calls in the test. Undo steps are counted through History()
 * and announcements are read from the host's sinks.
 */
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include <cmath>
#include <limits>
#include <vector>

namespace rux::model {

namespace {

class TaskTreeTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so host must stay ahead of tree.
    // tree is a borrowed raw pointer that is good only while host is held.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
};

TEST_F(TaskTreeTest, NewTreeStartsEmptyWithItsOwnGuidAndDefaults)
{
    CComBSTR guid;
    ASSERT_EQ(tree->get_GUID(&guid), S_OK);
    // Sixteen bytes in Base64 make five full groups of three and one byte left over, so 6 * 4 = 24
    // characters with two padding signs at the end.
    EXPECT_EQ(guid.Length(), 24u);
    EXPECT_EQ(TextOf(guid).substr(22), L"==");
    CComBSTR other;
    // The temporary host lives to the end of this statement, long enough for the call on its raw
    // tree pointer. The GUID text is the caller's own and outlives it.
    TaskTreeHost::Create()->Tree()->get_GUID(&other);
    EXPECT_NE(TextOf(guid), TextOf(other));

    // Starts as VARIANT_FALSE, so the first check passes only if the getter writes the value.
    VARIANT_BOOL flag = 0;
    tree->get_AutocorrectTaskDates(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    tree->get_AutoAlign(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    tree->get_LineColors(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);

    CComPtr<IEnumTasks> all;
    ASSERT_EQ(tree->EnumTasks(&all), S_OK);
    LONG count = -1;
    all->get_Count(&count);
    EXPECT_EQ(count, 0);
    CComPtr<ITask> none;
    // In an empty list even index 0 is past the end.
    EXPECT_EQ(all->Item(0, &none), E_INVALIDARG);
}

TEST_F(TaskTreeTest, NewIdsAreOneMoreThanTheLargestInUse)
{
    CComPtr<ITask> first = AddTask(tree, 0, L"first");
    CComPtr<ITask> second = AddTask(tree, 0, L"second");
    EXPECT_EQ(IdOf(first), 1);
    EXPECT_EQ(IdOf(second), 2);

    // With 2 gone the largest ID in use is 1, so the next one is 1 + 1 = 2.
    ASSERT_EQ(tree->DeleteTask(2), S_OK);
    EXPECT_EQ(IdOf(AddTask(tree, 0, L"again")), 2) << "the freed largest ID comes back";

    AddTask(tree, 0, L"third");
    // IDs 2 and 3 remain, and the next ID follows from the largest: 3 + 1 = 4, although 1 is free.
    ASSERT_EQ(tree->DeleteTask(1), S_OK);
    EXPECT_EQ(IdOf(AddTask(tree, 0, L"fourth")), 4) << "a smaller freed ID is not reused";

    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> given;
    ASSERT_EQ(roots->AddWithID(1000, -1, Bstr(L"given"), &given), S_OK);
    EXPECT_EQ(IdOf(AddTask(tree, 0, L"after given")), 1001);

    // With no task left the largest ID counts as 0, so numbering starts again at 1. The roots list
    // fetched earlier stays usable and serves the next add too.
    ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
    EXPECT_EQ(IdOf(AddTask(tree, 0, L"fresh")), 1);

    // IDs never run past the largest possible one: the lowest free ID follows it.
    CComPtr<ITask> last;
    // One more than this ID would overflow a LONG. Only 1 is taken besides it, so the next two
    // adds get the lowest free IDs, 2 and then 3, whichever parent they go under.
    ASSERT_EQ(roots->AddWithID(std::numeric_limits<LONG>::max(), -1, Bstr(L"last"), &last), S_OK);
    EXPECT_EQ(IdOf(AddTask(tree, 0, L"after the last")), 2);
    EXPECT_EQ(IdOf(AddTask(tree, IdOf(last), L"under the last")), 3);
    EXPECT_EQ(IdOf(last), std::numeric_limits<LONG>::max());
}

TEST_F(TaskTreeTest, AddingRefusesBadParentsIndexesAndIds)
{
    AddTask(tree, 0, L"one");
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    // A case with a parent ID goes through tree->AddTask, which takes no task ID, so its taskId is
    // not used. The others go to the root list through AddWithID, where -1 asks for the next free
    // ID or, as an index, for the end.
    struct Case {
        const char* what;
        LONG parentId, taskId, index;
        HRESULT expected;
    } cases[] = {
        {"parent not in the tree", 77, -1, -1, E_INVALIDARG},
        {"index beyond the end", 0, -1, 2, E_INVALIDARG},
        {"index below -1", 0, -1, -2, E_INVALIDARG},
        {"ID in use", 0, 1, -1, E_FAIL},
        {"ID 0 stands for the root list", 0, 0, -1, E_INVALIDARG},
        {"negative ID", 0, -5, -1, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts with a null pointer, and a refused add
        // must leave it null.
        CComPtr<ITask> created;
        HRESULT hr = c.parentId != 0 ? tree->AddTask(c.parentId, c.index, Bstr(L"x"), &created)
                                     : roots->AddWithID(c.taskId, c.index, Bstr(L"x"), &created);
        EXPECT_EQ(hr, c.expected) << c.what;
        EXPECT_EQ(created, nullptr) << c.what;
    }
    // The refused adds must leave no trace in the root list, in the map of IDs or in the history.
    LONG count = 0;
    roots->get_Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(host->tree.TaskCount(), 1u);
    EXPECT_EQ(History().CountUndo(), 1) << "only the first add is recorded";

    CComPtr<ITask> appended;
    // The list holds one task, so index 1 equals the count and means the end, while 2 was refused
    // above.
    EXPECT_EQ(roots->Add(1, Bstr(L"at count"), &appended), S_OK);
    EXPECT_EQ(roots->Add(-1, Bstr(L"no out"), nullptr), E_POINTER);
}

TEST_F(TaskTreeTest, EnumTasksListsEveryTaskByAscendingId)
{
    // Inserting at index 0 makes the tree order differ from the ID order: walked from the top it
    // reads 4, 2, 3, 1. A filtered task is listed like the others.
    CComPtr<ITask> a = AddTask(tree, 0, L"a");
    CComPtr<ITask> b = AddTask(tree, 0, L"b", 0);
    CComPtr<ITask> c = AddTask(tree, IdOf(b), L"c");
    CComPtr<ITask> hidden = AddTask(tree, 0, L"hidden", 0);
    hidden->put_Filtered(VARIANT_TRUE);

    CComPtr<IEnumTasks> all;
    ASSERT_EQ(tree->EnumTasks(&all), S_OK);
    std::vector<LONG> ids;
    LONG count = 0;
    all->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        all->Item(i, &task);
        ids.push_back(IdOf(task));
    }
    EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 3, 4}));

    VARIANT_BOOL included = VARIANT_FALSE;
    EXPECT_EQ(all->IsIncluded(c, &included), S_OK);
    EXPECT_EQ(included, VARIANT_TRUE);
    EXPECT_EQ(all->IsIncluded(nullptr, &included), E_INVALIDARG);
    EXPECT_EQ(all->Add(nullptr), E_INVALIDARG);
    // The enumeration is a list the caller can extend, and it does not look for duplicates: 4
    // tasks and the repeated one make 5.
    EXPECT_EQ(all->Add(a), S_OK) << "a task already listed is appended again";
    all->get_Count(&count);
    EXPECT_EQ(count, 5);
}

TEST_F(TaskTreeTest, DateRangeCountsWholeDayEndsAndSkipsFilteredTasks)
{
    RuxTaskTree& model = host->tree;
    DATE start = 0, end = 0;
    model.ComputeDateRange(&start, &end);
    // A DATE counts days, so 1e-9 allows less than a tenth of a millisecond between the two ends.
    EXPECT_NEAR(start, end, 1e-9) << "no task: now at both ends";

    const DATE day = 45000;
    CComPtr<ITask> task = AddTask(tree, 0, L"task");
    // The dates are written straight into the properties, past the COM setters, so the test has to
    // mark the range stale itself before computing it again.
    RuxTaskProperties& dates = model.FindTask(IdOf(task))->Properties();
    dates.startDate = day + 8.0 / 24;
    // This end has no time of day, and the range must keep it exactly as 45002.
    dates.endDate = day + 2;
    dates.duration = 1;
    model.MarkDateRangeStale();
    model.ComputeDateRange(&start, &end);
    EXPECT_DOUBLE_EQ(start, day + 8.0 / 24);
    EXPECT_DOUBLE_EQ(end, day + 2);

    CComPtr<ITask> milestone = AddTask(tree, 0, L"milestone");
    RuxTaskProperties& point = model.FindTask(IdOf(milestone))->Properties();
    point.startDate = day + 5 + 10.0 / 24;
    // With a duration of 0 this end is ignored: the range stops at the milestone's start, 45005
    // and 10 hours, not at 45007.
    point.endDate = day + 7;
    point.duration = 0;
    CComPtr<ITask> hidden = AddTask(tree, 0, L"hidden");
    RuxTaskProperties& far = model.FindTask(IdOf(hidden))->Properties();
    far.startDate = day - 100;
    far.endDate = day + 100;
    // Were it counted, this task would stretch the range to 44900 and 45100.
    far.filtered = VARIANT_TRUE;
    model.MarkDateRangeStale();
    model.ComputeDateRange(&start, &end);
    EXPECT_DOUBLE_EQ(start, day + 8.0 / 24);
    EXPECT_DOUBLE_EQ(end, day + 5 + 10.0 / 24) << "a milestone ends where it starts";
}

TEST_F(TaskTreeTest, SummaryAndSubtaskAreAlwaysConnected)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"summary");
    CComPtr<ITask> sub = AddTask(tree, IdOf(summary), L"sub");
    CComPtr<ITask> other = AddTask(tree, 0, L"other");
    // No dependency is made here, so a path can come only from the summary relation, which holds
    // in both directions. A task has no path to itself.
    struct Case {
        LONG from, to;
        VARIANT_BOOL expected;
    } cases[] = {
        {IdOf(summary), IdOf(sub), VARIANT_TRUE},  {IdOf(sub), IdOf(summary), VARIANT_TRUE},
        {IdOf(sub), IdOf(other), VARIANT_FALSE},   {IdOf(other), IdOf(summary), VARIANT_FALSE},
        {IdOf(other), IdOf(other), VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that leaves the value
        // unwritten is noticed.
        VARIANT_BOOL exists = 7;
        EXPECT_EQ(tree->TaskPathExists(c.from, c.to, &exists), S_OK);
        EXPECT_EQ(exists, c.expected) << c.from << " to " << c.to;
    }
    VARIANT_BOOL exists = 0;
    EXPECT_EQ(tree->TaskPathExists(IdOf(other), 99, &exists), E_INVALIDARG);
    EXPECT_EQ(tree->TaskPathExists(IdOf(other), IdOf(sub), nullptr), E_POINTER);
}

TEST_F(TaskTreeTest, SwitchesAndResetKeepWhatTheyShould)
{
    AddTask(tree, 0, L"task");
    tree->put_AutoAlign(VARIANT_FALSE);
    EXPECT_EQ(History().CountUndo(), 0) << "changing AutoAlign empties the history";

    tree->put_TextColors(VARIANT_FALSE);
    VARIANT_BOOL text = 0, line = 0;
    // Text and line colours are one choice seen through two properties: selecting one turns the
    // other off.
    tree->get_TextColors(&text);
    tree->get_LineColors(&line);
    EXPECT_EQ(text, VARIANT_TRUE) << "TextColors put selects text colours whatever its argument";
    EXPECT_EQ(line, VARIANT_FALSE);

    EXPECT_EQ(tree->put_DefaultDurationUnit(static_cast<RuxDurationUnit>(9)), S_OK);
    RuxDurationUnit unit = duDay;
    tree->get_DefaultDurationUnit(&unit);
    EXPECT_EQ(unit, 9);

    // The attributes and the appearance are fetched before Reset and read after it, so Reset has
    // to change these same objects and not merely put new ones in their place.
    CComPtr<IAttributes> attributes;
    tree->get_Attributes(&attributes);
    attributes->SetAttribute(Bstr(L"k"), Bstr(L"v"));
    CComPtr<ITaskAppearance> appearance;
    tree->get_DefaultTaskAppearance(&appearance);
    appearance->put_Color(0xFF);
    CComBSTR guid;
    tree->get_GUID(&guid);

    ASSERT_EQ(tree->Reset(), S_OK);
    LONG count = -1, color = 0;
    attributes->get_Count(&count);
    appearance->get_Color(&color);
    VARIANT_BOOL autoAlign = 0;
    tree->get_AutoAlign(&autoAlign);
    CComBSTR guidAfter;
    tree->get_GUID(&guidAfter);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(color, 0x2000000);
    EXPECT_EQ(autoAlign, VARIANT_TRUE);
    EXPECT_EQ(host->tree.TaskCount(), 0u);
    EXPECT_EQ(TextOf(guidAfter), TextOf(guid)) << "Reset keeps the project's GUID";
    // The colour choice is a user setting that outlives the tree: the default goes back for the tests after.
    tree->put_LineColors(VARIANT_TRUE);
}

TEST_F(TaskTreeTest, DeleteAllTasksAnnouncesOnceAndEmptiesTheHistory)
{
    CComPtr<ITask> parent = AddTask(tree, 0, L"parent");
    CComPtr<ITask> child = AddTask(tree, IdOf(parent), L"child");
    // Drops the events of the two adds, so that the log compared below holds what the deletion
    // announced and nothing else.
    host->sinks.Clear();

    ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
    EXPECT_EQ(host->sinks.log, (std::vector<std::string>{"ClearTree"}));
    EXPECT_EQ(History().CountUndo(), 0);
    VARIANT_BOOL valid = VARIANT_TRUE;
    // The test's own reference keeps the child alive after the tree has let go of it, so it can
    // still be asked.
    child->get_IsValid(&valid);
    EXPECT_EQ(valid, VARIANT_FALSE);
}

// The tree is emptied in one pass: every task, whatever its level and whoever
// holds it, ends detached as one deleted alone would, and the tree is usable again.
TEST_F(TaskTreeTest, DeleteAllTasksDetachesEveryTaskAtEveryLevel)
{
    CComPtr<ITask> root = AddTask(tree, 0, L"root");
    CComPtr<ITask> middle = AddTask(tree, IdOf(root), L"middle");
    CComPtr<ITask> leaf = AddTask(tree, IdOf(middle), L"leaf");
    CComPtr<ITask> other = AddTask(tree, 0, L"other");
    // The link joins tasks in different branches and the attribute gives the leaf an attribute
    // map, so the deletion has both to take apart.
    ASSERT_EQ(tree->DependencyLink(IdOf(other), IdOf(leaf), dtFinishToStart), S_OK);
    ASSERT_EQ(leaf->SetAttribute(Bstr(L"colour"), Bstr(L"red")), S_OK);

    ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
    // The smart pointers above keep the detached tasks alive; the loop borrows their raw pointers.
    // The cast relies on the tree creating its tasks as RuxTask.
    for (ITask* task : {root.p, middle.p, leaf.p, other.p}) {
        auto* held = static_cast<RuxTask*>(task);
        EXPECT_EQ(IdOf(task), -1) << NameOf(task);
        EXPECT_EQ(held->Tree(), nullptr) << NameOf(task);
        EXPECT_EQ(held->Parent(), nullptr) << NameOf(task);
        EXPECT_EQ(held->Subtasks().Count(), 0) << NameOf(task);
        EXPECT_EQ(held->Predecessors().Count() + held->Successors().Count(), 0) << NameOf(task);
        CComPtr<ITasks> list;
        EXPECT_EQ(task->get_ParentTasks(&list), E_FAIL) << NameOf(task);
    }
    EXPECT_EQ(NameOf(leaf), "leaf") << "a detached task keeps its properties";
    // The attribute map carries a task ID of its own, which must be reset along with the task's.
    EXPECT_EQ(static_cast<RuxTask*>(leaf.p)->AttributeMap().TaskId(), -1);
    EXPECT_EQ(host->tree.TaskCount(), 0u);
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    LONG count = -1;
    roots->get_Count(&count);
    EXPECT_EQ(count, 0);

    // IDs start at 1 again, so the subtask gets 2, and looking up 2 must give the new task and not
    // one deleted earlier.
    CComPtr<ITask> again = AddTask(tree, 0, L"again");
    CComPtr<ITask> below = AddTask(tree, IdOf(again), L"below");
    EXPECT_EQ(IdOf(below), 2);
    CComPtr<ITask> found;
    EXPECT_EQ(tree->GetTask(2, &found), S_OK);
    EXPECT_EQ(found, below.p);
}

} // namespace

} // namespace rux::model
