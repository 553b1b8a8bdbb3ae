/*
 * Drives a task through its public interface in a hosted tree and compares results, undo steps and
 * the log of sink calls. The fixture gives each test one root task, an empty history and an empty
 * log, so the expected counts and lines cover the test's own actions. Some tests also fetch the
 * model object behind the interface, to attach a tree item or to see whether an attribute map or
 * attachment list is still stored. Others delete the task or release the host while clients hold
 * pointers, then check which members still answer.
 */
#include "chart/model/core/ITaskTreeItem.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/task/ucModifyTask.h"

#include <functional>
#include <vector>

namespace rux::model {

namespace {

using Lines = std::vector<std::string>;

// Tests rely on the fixture's task having ID 1: it appears as 1 in the expected log lines, in
// FindTask(1) and as the parent in AddTask(tree, 1, ...). The next task added gets 2.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        task = AddTask(tree, 0, L"task");
        // Adding the task has itself been recorded and announced; without these two clears every
        // count and log below would start with it.
        History().Clear();
        host->sinks.Clear();
    }

    // The order of the members matters: tree and later task are taken from host, so host must be
    // initialised first. The tree pointer is not counted and must not be used once host is
    // released.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    CComPtr<ITask> task;
};

TEST_F(TaskTest, SettersRecordOnlyChangesAndAnnounceThem)
{
    // steps is the number of undo steps the call leaves, and a null announced means that no change
    // may be announced. Most setters skip an equal value, but the name and the link record and
    // announce one even when nothing differs.
    struct Case {
        const char* what;
        std::function<HRESULT(ITask*)> put;
        HRESULT result;
        int steps;
        const char* announced;
    } cases[] = {
        {"name, also unchanged", [](ITask* t) { return t->put_Name(Bstr(L"task")); }, S_OK, 1,
         "OnTaskChanged 1 mask=1 fire=1"},
        {"notes unchanged (null equals empty)", [](ITask* t) { return t->put_Notes(Bstr(L"")); }, S_OK, 0, nullptr},
        {"tablet data unchanged", [](ITask* t) { return t->put_TabletData(Bstr(L"")); }, S_OK, 0, nullptr},
        {"priority unchanged", [](ITask* t) { return t->put_Priority(prNone); }, S_OK, 0, nullptr},
        {"priority 10", [](ITask* t) { return t->put_Priority(static_cast<RuxPriority>(10)); }, E_INVALIDARG, 0,
         nullptr},
        {"percent 101", [](ITask* t) { return t->put_PercentComplete(101); }, E_INVALIDARG, 0, nullptr},
        {"percent 50", [](ITask* t) { return t->put_PercentComplete(50); }, S_OK, 1, "OnTaskChanged 1 mask=32 fire=1"},
        {"unit 5", [](ITask* t) { return t->put_DurationUnit(static_cast<RuxDurationUnit>(5)); }, E_INVALIDARG, 0,
         nullptr},
        {"user property 4", [](ITask* t) { return t->put_UserProperty(4, Bstr(L"x")); }, E_INVALIDARG, 0, nullptr},
        {"user property 0", [](ITask* t) { return t->put_UserProperty(0, Bstr(L"x")); }, S_OK, 1,
         "OnTaskChanged 1 mask=256 fire=1"},
        {"link, also unchanged", [](ITask* t) { return t->CreateLink(nullptr, nullptr, nullptr); }, S_OK, 1,
         "OnTaskChanged 1 mask=8192 fire=1"},
        {"filtered unchanged", [](ITask* t) { return t->put_Filtered(VARIANT_FALSE); }, S_OK, 0, nullptr},
        {"collapsed without a tree item", [](ITask* t) { return t->put_Collapsed(VARIANT_FALSE); }, S_OK, 0, nullptr},
    };
    // The cases share one task, so a value set by one is still there for the next; only the
    // history and the log start afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History().Clear();
        host->sinks.Clear();
        EXPECT_EQ(c.put(task), c.result);
        EXPECT_EQ(History().CountUndo(), c.steps);
        // The whole list is compared, so a second announcement fails a case just as a missing one
        // does.
        EXPECT_EQ(host->sinks.Lines("OnTaskChanged"), c.announced ? Lines{c.announced} : Lines{});
    }
}

TEST_F(TaskTest, StoredValuesFollowTheNormalisationRules)
{
    task->put_PercentComplete(30);
    task->put_PercentComplete(-1);
    // The start value 7 is neither the old 30 nor the expected 0, so a getter that wrote nothing
    // would be noticed.
    LONG percent = 7;
    task->get_PercentComplete(&percent);
    EXPECT_EQ(percent, 0) << "-1 is stored as 0";

    VARIANT_BOOL filtered = 0;
    // VARIANT_TRUE is -1, so the 1 passed here is not taken as true although C++ would treat it
    // so.
    task->put_Filtered(1);
    task->get_Filtered(&filtered);
    EXPECT_EQ(filtered, VARIANT_FALSE) << "only -1 is true";
    // Starting from true shows that 1 is stored as false and not merely ignored: the flag goes
    // from true to false.
    task->put_Filtered(VARIANT_TRUE);
    task->put_Filtered(1);
    task->get_Filtered(&filtered);
    EXPECT_EQ(filtered, VARIANT_FALSE) << "1 on a true flag clears it";

    CComBSTR stale(L"stale");
    // value borrows the string that stale owns. The getter overwrites the pointer without freeing
    // it, as for any out parameter, and stale frees the text once at the end.
    BSTR value = stale;
    EXPECT_EQ(task->get_UserProperty(4, &value), E_INVALIDARG);
    EXPECT_EQ(value, nullptr) << "a refused index leaves no stale text behind";
}

// Stands in for a row of the tree window. selected starts as true so that the expected answer
// differs from the zero the test starts with.
class FakeTreeItem : public ITaskTreeItem {
public:
    bool IsCollapsed() const override { return collapsed; }
    void SetCollapsed(bool value) override { collapsed = value; }
    bool IsSelected() const override { return selected; }
    bool collapsed = false;
    bool selected = true;
};

TEST_F(TaskTest, CollapsedAndSelectedComeFromTheTreeItem)
{
    VARIANT_BOOL selected = 0;
    // Before an item is attached there is no row to ask, so the read fails instead of answering
    // false.
    EXPECT_EQ(task->get_IsSelected(&selected), E_UNEXPECTED);

    FakeTreeItem item;
    RuxTask* model = host->tree.FindTask(1);
    // The task is given the address of a local object, so it has to be detached again before the
    // test ends.
    model->SetTreeItem(&item);
    EXPECT_EQ(task->get_IsSelected(&selected), S_OK);
    EXPECT_EQ(selected, VARIANT_TRUE);
    EXPECT_EQ(task->put_Collapsed(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(item.collapsed);
    EXPECT_EQ(host->sinks.Lines("OnTaskChanged"), Lines{"OnTaskChanged 1 mask=131072 fire=1"});
    // Undo must reach the item as well as the model: the collapsed state is kept in the item.
    History().Undo();
    EXPECT_FALSE(item.collapsed);
    // item is destroyed before the fixture lets go of the task, which would otherwise keep a
    // dangling pointer.
    model->SetTreeItem(nullptr);
}

TEST_F(TaskTest, AddingAnnouncesTheTaskThenItsAttachments)
{
    CComPtr<ITask> added = AddTask(tree, 0, L"added");
    // Comparing the whole log fixes the order too: the attachments' change, 262144, comes after
    // the task is announced and inside the same transaction.
    EXPECT_EQ(host->sinks.log, (Lines{"BeginningTransaction ucAddTask", "OnTaskAdded 2",
                                      "OnTaskChanged 2 mask=262144 fire=1", "EndingTransaction"}));
}

// The project view reads every task's attributes and attachments: a read of empty ones must leave
// nothing on the task, while a client that holds them sees one object and its changes stay.
TEST_F(TaskTest, ReadingEmptyAttributesOrAttachmentsLeavesNothingOnTheTask)
{
    // The model object is needed for the IfAny reads below; asking through get_Attributes would
    // create the very map whose absence is tested.
    RuxTask* model = host->tree.FindTask(1);
    {
        CComPtr<IAttributes> first, second;
        ASSERT_EQ(task->get_Attributes(&first), S_OK);
        ASSERT_EQ(task->get_Attributes(&second), S_OK);
        EXPECT_EQ(first.p, second.p) << "one map while a client holds it";
        CComBSTR value;
        // Reading a name that is not there succeeds and must not add an entry, or the map would no
        // longer be empty when it is released.
        EXPECT_EQ(first->GetAttribute(Bstr(L"note"), &value), S_OK);
        CComPtr<IAttachments> list, again;
        ASSERT_EQ(task->get_Attachments(&list), S_OK);
        ASSERT_EQ(task->get_Attachments(&again), S_OK);
        EXPECT_EQ(list.p, again.p) << "one list while a client holds it";
        LONG count = -1;
        EXPECT_EQ(list->get_Count(&count), S_OK);
        EXPECT_EQ(count, 0);
    }
    // The block has ended and with it every client reference, so the empty map and the empty list
    // must both be gone.
    EXPECT_EQ(model->AttributeMapIfAny(), nullptr);
    EXPECT_EQ(model->AttachmentsIfAny(), nullptr);

    // Set through the object handed out: recorded, kept after the client lets go, undone and redone.
    History().Clear();
    {
        CComPtr<IAttributes> attributes;
        ASSERT_EQ(task->get_Attributes(&attributes), S_OK);
        ASSERT_EQ(attributes->SetAttribute(Bstr(L"note"), Bstr(L"kept")), S_OK);
        CComBSTR value;
        EXPECT_EQ(attributes->GetAttribute(Bstr(L"note"), &value), S_OK);
        EXPECT_EQ(std::wstring(value.m_str), L"kept");
    }
    // This time the map holds an entry, so it stays with the task although no client holds it any
    // more.
    ASSERT_NE(model->AttributeMapIfAny(), nullptr);
    // Each call fetches the map anew, so it sees what the task holds now. A missing note gives a
    // null string, which is turned into empty text because std::wstring cannot be built from null.
    const auto noteOf = [&] {
        CComPtr<IAttributes> attributes;
        CComBSTR value;
        task->get_Attributes(&attributes);
        attributes->GetAttribute(Bstr(L"note"), &value);
        return std::wstring(value.m_str != nullptr ? value.m_str : L"");
    };
    EXPECT_EQ(noteOf(), L"kept");
    // Undo takes the only entry away and redo has to bring it back, even though no client held the
    // map in between.
    History().Undo();
    EXPECT_EQ(noteOf(), L"");
    History().Redo();
    EXPECT_EQ(noteOf(), L"kept");

    // Emptied through the object handed out: gone when the client lets go.
    {
        CComPtr<IAttributes> attributes;
        ASSERT_EQ(task->get_Attributes(&attributes), S_OK);
        EXPECT_EQ(attributes->DeleteAll(), S_OK);
    }
    EXPECT_EQ(model->AttributeMapIfAny(), nullptr);

    // A map that outlives its task reaches back into nothing.
    CComPtr<IAttributes> held;
    {
        CComPtr<ITask> gone = AddTask(tree, 0, L"gone");
        ASSERT_EQ(gone->get_Attributes(&held), S_OK);
        LONG id = 0;
        gone->get_ID(&id);
        // held is taken before the delete, since a detached task refuses get_Attributes.
        ASSERT_EQ(tree->DeleteTask(id), S_OK);
        // Clearing the history keeps an undo step from holding the deleted task; when gone leaves
        // scope, held is left with a map whose task has ended.
        History().Clear();
    }
    CComPtr<IAttributes> copy(held);
    // The extra reference is dropped again to run the map's release while another holder remains;
    // that path must not reach for the task that is gone.
    copy.Release();
    LONG count = -1;
    EXPECT_EQ(held->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(TaskTest, PlaceInTheTreeIsReportedThroughTheLists)
{
    CComPtr<ITask> sub = AddTask(tree, 1, L"sub");
    CComPtr<ITask> sibling = AddTask(tree, 0, L"sibling");

    CComPtr<ITask> parent;
    // A root task answers S_FALSE with a null parent, which is success without an object.
    EXPECT_EQ(task->get_ParentTask(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(sub->get_ParentTask(&parent), S_OK);
    EXPECT_EQ(parent, task);

    CComPtr<ITasks> holder, roots;
    task->get_ParentTasks(&holder);
    tree->get_RootTasks(&roots);
    EXPECT_EQ(holder, roots);

    CComPtr<ITask> previous, next;
    // The first sibling has index 0, so this asks its list for -1. The list's E_INVALIDARG differs
    // from the E_FAIL a detached task gives.
    EXPECT_EQ(task->get_PrevSibling(&previous), E_INVALIDARG);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(task->get_NextSibling(&next), S_OK);
    EXPECT_EQ(next, sibling);

    VARIANT_BOOL has = 0;
    task->get_HasNonFilteredSubtasks(&has);
    EXPECT_EQ(has, VARIANT_TRUE);
    // With its one subtask filtered the task stops being a summary, yet get_HasSubtasks, read
    // last, still says true.
    sub->put_Filtered(VARIANT_TRUE);
    task->get_HasNonFilteredSubtasks(&has);
    EXPECT_EQ(has, VARIANT_FALSE) << "filtered subtasks do not make a summary";
    task->get_HasSubtasks(&has);
    EXPECT_EQ(has, VARIANT_TRUE);
}

TEST_F(TaskTest, DetachedTaskAnswersGettersAndRefusesTreeMembersSafely)
{
    CComPtr<ITask> sub = AddTask(tree, 1, L"sub");
    // The pointers in task and sub keep both objects alive after the delete, so their members can
    // still be called.
    ASSERT_EQ(tree->DeleteTask(1), S_OK);

    EXPECT_EQ(NameOf(task), "task");
    VARIANT_BOOL valid = VARIANT_TRUE;
    task->get_IsValid(&valid);
    EXPECT_EQ(valid, VARIANT_FALSE);
    EXPECT_EQ(IdOf(task), -1);
    EXPECT_EQ(IdOf(sub), -1) << "subtasks leave with their parent";

    LONG index = 0;
    CComPtr<ITasks> tasks;
    CComPtr<ITaskTree> owner;
    CComPtr<IAttributes> attributes;
    CComPtr<ITask> sibling;
    EXPECT_EQ(task->get_Subtasks(&tasks), E_FAIL);
    // tasks can be passed a second time because the refusal before it left null there, so no
    // reference is overwritten.
    EXPECT_EQ(task->get_ParentTasks(&tasks), E_FAIL);
    EXPECT_EQ(task->get_TaskTree(&owner), E_FAIL);
    EXPECT_EQ(task->get_Attributes(&attributes), E_FAIL);
    EXPECT_EQ(task->get_NextSibling(&sibling), E_FAIL);
    EXPECT_EQ(task->get_Index(&index), E_FAIL);
    EXPECT_EQ(task->put_Index(0), E_FAIL);
    EXPECT_EQ(task->Invalidate(), E_FAIL);
    EXPECT_EQ(tasks, nullptr);
    EXPECT_EQ(owner, nullptr);

    // The count is taken after the delete, so the refused rename and the direct attribute change
    // must each add nothing to it.
    const int steps = History().CountUndo();
    EXPECT_EQ(task->put_Name(Bstr(L"renamed")), E_INVALIDARG);
    EXPECT_EQ(NameOf(task), "task");
    EXPECT_EQ(task->SetAttribute(Bstr(L"k"), Bstr(L"v")), S_OK) << "a detached task's map changes directly";
    EXPECT_EQ(History().CountUndo(), steps);
}

TEST_F(TaskTest, TasksHeldByClientsOutliveTheirTree)
{
    CComPtr<ITask> sub = AddTask(tree, 1, L"sub");
    // Letting go of the host ends the tree while task and sub live on; from here the fixture's
    // tree pointer must not be used.
    host.Release();
    EXPECT_EQ(IdOf(task), -1);
    CComPtr<ITaskTree> owner;
    EXPECT_EQ(sub->get_TaskTree(&owner), E_FAIL);
    EXPECT_EQ(sub->put_Name(Bstr(L"late")), E_INVALIDARG);
    EXPECT_EQ(NameOf(sub), "sub");
}

// The unit is executed directly, past the checks of the setters, so it has to test the type of the
// value itself.
TEST_F(TaskTest, ModifyUnitChecksTheValueTypeAndPassesOtherBitsOn)
{
    struct Case {
        const char* what;
        LONG bit;
        // The variant's type follows from the C++ argument: 5 becomes a 32-bit integer and 45000.0
        // a double. The unit does not convert, so the integer is refused as an end date.
        CComVariant value;
        HRESULT expected;
        const char* announced;
    } cases[] = {
        {"name as a number", tpName, CComVariant(5), E_INVALIDARG, nullptr},
        {"priority as text", tpPriority, CComVariant(L"3"), E_INVALIDARG, nullptr},
        {"end as a 32-bit number", tpEndDate, CComVariant(5), E_INVALIDARG, nullptr},
        {"a bit without a stored property", tpUserProperty, CComVariant(L"x"), S_OK, "OnTaskChanged 1 mask=256 fire=1"},
        {"end date", tpEndDate, CComVariant(45000.0), S_OK, "OnTaskChanged 1 mask=8 fire=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->sinks.Clear();
        const std::string before = NameOf(task);
        EXPECT_EQ(History().Execute(std::make_unique<ucModifyTask>(1, c.bit, c.value)), c.expected);
        EXPECT_EQ(host->sinks.Lines("OnTaskChanged"), c.announced ? Lines{c.announced} : Lines{});
        // The name must be the same after every case, which shows that the refused number was not
        // written as text.
        EXPECT_EQ(NameOf(task), before);
    }
    DATE end = 0;
    task->get_EndDate(&end);
    EXPECT_EQ(end, 45000.0) << "an end date is stored as given";
}

TEST_F(TaskTest, InvalidateAsksTheControlToRedraw)
{
    EXPECT_EQ(task->Invalidate(), S_OK);
    // Redraw stands alone in the log: no transaction is opened and no change announced.
    EXPECT_EQ(host->sinks.log, Lines{"Redraw"});
}

} // namespace

} // namespace rux::model
