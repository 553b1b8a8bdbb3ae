/*
 * Checks that edits of resources and assignments can be undone and redone without a trace, and
 * which edits record nothing. The fixture builds a small model, and a test typically dumps it as
 * text, makes an edit through the interfaces, steps through the history and compares the dumps.
 * The recording sinks show what was announced. The undo history is one shared instance, so it is
 * cleared before a test counts its steps.
 */
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/resources/resource/ucModifyResource.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <functional>

namespace rux::model {

namespace {

RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

// Two resources, the first with every property set, an attribute, a record
// of another document and two tasks assigned to it; a third task is unassigned.
class ResourceUndoTest : public ::testing::Test {
public:
    // The IDs follow from the order of creation, and the tests rely on them: ann is 1 and bob 2,
    // the tasks are 1, 2 and 3. The assignments then dump as "task 1: 1@50" and "task 2: 1@100
    // 2@100", where 100 is what an assignment has when its units are not set.
    void SetUp() override
    {
        ann = host->AddResource(L"Ann");
        bob = host->AddResource(L"Bob");
        ann->put_Cost(40);
        ann->put_Load(80);
        ann->put_Unit(Bstr(L"daily"));
        ann->put_EMail(Bstr(L"ann@example.org"));
        ann->put_Group(Bstr(L"Design"));
        ann->put_Code(Bstr(L"A1"));
        ann->put_UserField(1, Bstr(L"one"));
        ann->put_Calendar(host->night);
        CComPtr<IAttributes> attributes;
        ann->get_Attributes(&attributes);
        attributes->SetAttribute(Bstr(L"room"), Bstr(L"12"));
        CComPtr<IEmployments> employments;
        CComPtr<IEmployment> elsewhere;
        ann->get_Employments(&employments);
        employments->Add(&elsewhere);
        elsewhere->put_DocumentGuid(Bstr(L"other document"));
        elsewhere->put_TaskID(7);
        elsewhere->put_TaskName(Bstr(L"far away"));

        first = host->AddTask(L"first");
        second = host->AddTask(L"second");
        third = host->AddTask(L"third");
        host->Assign(first, ann)->put_Units(50);
        host->Assign(second, ann);
        host->Assign(second, bob);
        // Building the model has itself recorded steps and sent notifications. Both are dropped,
        // so that a test counts from zero.
        History().Clear();
        host->Sinks().Clear();
    }

    // The text that stands for the whole state: a difference in a resource, the unassigned work or
    // an assignment makes two dumps unequal.
    std::string Dump() { return DumpResources(&host->resources) + DumpAssignments(host->Tree()); }

    // Looks the resource up afresh. After an undone deletion ann is a detached object, and the
    // listed resource 1 is another one.
    CComPtr<IResource> Resource(LONG id)
    {
        CComPtr<IResource> resource;
        EXPECT_EQ(host->resources.ItemByID(id, &resource), S_OK) << id;
        return resource;
    }

    CComPtr<ITaskResources> Assignments(LONG taskId)
    {
        CComPtr<ITaskResources> assignments;
        EXPECT_EQ(host->Tree().FindTask(taskId)->get_Resources(&assignments), S_OK) << taskId;
        return assignments;
    }

    CComPtr<ITaskResource> Assignment(LONG taskId, LONG resourceId)
    {
        CComPtr<ITaskResource> assignment;
        EXPECT_EQ(Assignments(taskId)->ItemByID(resourceId, &assignment), S_OK) << taskId << " " << resourceId;
        return assignment;
    }

    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    // The members added and assigned hold what the edits "add" and "assign" return, so that it
    // outlives the lambda.
    CComPtr<IResource> ann, bob, added;
    CComPtr<RuxTask> first, second, third;
    CComPtr<ITaskResource> assigned;
};

// Runs each edit from the same starting state: do, undo, redo, undo. The dump must match the one
// before the edit after the first undo, and the one after the edit following the redo.
TEST_F(ResourceUndoTest, EveryEditIsUndoneAndRedoneExactly)
{
    struct Edit {
        const char* what;
        std::function<HRESULT(ResourceUndoTest&)> run;
    };
    // The lambdas fetch their objects by ID when they run, since the undo of "delete" leaves a new
    // resource 1 behind for the edits that follow.
    const Edit edits[] = {
        {"name", [](ResourceUndoTest& t) { return t.Resource(1)->put_Name(Bstr(L"Anne")); }},
        {"cost", [](ResourceUndoTest& t) { return t.Resource(1)->put_Cost(45.5); }},
        {"load", [](ResourceUndoTest& t) { return t.Resource(1)->put_Load(-3); }},
        {"unit", [](ResourceUndoTest& t) { return t.Resource(1)->put_Unit(Bstr(L"hourly")); }},
        {"mail", [](ResourceUndoTest& t) { return t.Resource(1)->put_EMail(nullptr); }},
        {"group", [](ResourceUndoTest& t) { return t.Resource(1)->put_Group(Bstr(L"Build")); }},
        {"code", [](ResourceUndoTest& t) { return t.Resource(1)->put_Code(Bstr(L"B2")); }},
        {"user field", [](ResourceUndoTest& t) { return t.Resource(1)->put_UserField(1, Bstr(L"uno")); }},
        {"calendar", [](ResourceUndoTest& t) { return t.Resource(1)->put_Calendar(t.host->standard); }},
        {"no calendar", [](ResourceUndoTest& t) { return t.Resource(1)->put_Calendar(nullptr); }},
        {"add", [](ResourceUndoTest& t) { return t.host->resources.AddWithID(9, Bstr(L"Cy"), &t.added.p); }},
        {"delete", [](ResourceUndoTest& t) { return t.host->resources.Delete(1); }},
        {"delete other", [](ResourceUndoTest& t) { return t.host->resources.Delete(2); }},
        {"assign", [](ResourceUndoTest& t) { return t.Assignments(3)->Add(t.Resource(2), &t.assigned.p); }},
        {"unassign", [](ResourceUndoTest& t) { return t.Assignments(2)->Delete(1); }},
        {"unassign all", [](ResourceUndoTest& t) { return t.Assignments(2)->DeleteAll(); }},
        {"units", [](ResourceUndoTest& t) { return t.Assignment(1, 1)->put_Units(150); }},
    };
    for (const Edit& edit : edits) {
        const std::string before = Dump();
        ASSERT_EQ(edit.run(*this), S_OK) << edit.what;
        const std::string after = Dump();
        // Guards the comparisons below: an edit without effect would pass them without proving
        // anything.
        EXPECT_NE(after, before) << edit.what;
        // One step even for "delete", which takes resource 1 from two tasks before it removes the
        // resource itself.
        EXPECT_EQ(History().CountUndo(), 1) << edit.what;
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        EXPECT_EQ(Dump(), before) << edit.what;
        ASSERT_EQ(History().Redo(), S_OK) << edit.what;
        EXPECT_EQ(Dump(), after) << edit.what;
        ASSERT_EQ(History().Undo(), S_OK) << edit.what;
        // Drops the step that could still be redone, so that the next edit counts to 1 again.
        History().Clear();
        // The edits write through the address of the raw pointer, which does not release an
        // earlier object, so both are emptied before the next round.
        added.Release();
        assigned.Release();
    }
}

TEST_F(ResourceUndoTest, TextsSetToTheirOwnValueRecordNothingAndTellNobody)
{
    struct Edit {
        const char* what;
        std::function<HRESULT(IResource*)> run;
    };
    // Each value equals what SetUp stored. User fields 2 and 3 were never set, and both a null and
    // an empty string count as equal to that.
    const Edit edits[] = {
        {"name", [](IResource* r) { return r->put_Name(Bstr(L"Ann")); }},
        {"group", [](IResource* r) { return r->put_Group(Bstr(L"Design")); }},
        {"user field", [](IResource* r) { return r->put_UserField(1, Bstr(L"one")); }},
        {"empty user field", [](IResource* r) { return r->put_UserField(2, nullptr); }},
        {"user field given empty", [](IResource* r) { return r->put_UserField(3, Bstr(L"")); }},
    };
    const std::string before = Dump();
    for (const Edit& edit : edits) {
        EXPECT_EQ(edit.run(ann), S_OK) << edit.what;
        EXPECT_EQ(History().CountUndo(), 0) << edit.what;
        EXPECT_TRUE(host->Sinks().Lines("OnResourceModify").empty()) << edit.what;
    }
    EXPECT_EQ(Dump(), before);
    // A changed field is still one step, announced once.
    ASSERT_EQ(ann->put_UserField(1, Bstr(L"One")), S_OK);
    EXPECT_EQ(History().CountUndo(), 1);
    EXPECT_EQ(host->Sinks().Lines("OnResourceModify").size(), 1u);
}

// Undo and redo announce a change just as the first run does.
TEST_F(ResourceUndoTest, EditsAnnounceTheirBitOnEveryRun)
{
    ASSERT_EQ(ann->put_Group(Bstr(L"Build")), S_OK);
    ASSERT_EQ(ann->put_UserField(0, Bstr(L"x")), S_OK);
    ASSERT_EQ(History().Undo(), S_OK);
    ASSERT_EQ(History().Redo(), S_OK);
    // The first line belongs to the group, the second to the user field. The undo and the redo
    // both touch the later step, the user field, so mask 128 comes twice more and 32 does not.
    EXPECT_EQ(host->Sinks().Lines("OnResourceModify"),
              (std::vector<std::string>{"OnResourceModify 1 mask=32", "OnResourceModify 1 mask=128",
                                        "OnResourceModify 1 mask=128", "OnResourceModify 1 mask=128"}));
}

TEST_F(ResourceUndoTest, DeletingAResourceRemovesItsAssignmentsInOneStep)
{
    const std::string before = Dump();
    ASSERT_EQ(host->resources.Delete(1), S_OK);
    EXPECT_EQ(History().CountUndo(), 1);
    CComBSTR caption;
    History().GetUndoCaption(1, &caption);
    EXPECT_EQ(TextOf(caption), L"ucDeleteResource");
    // Task 1 had no other resource, so its line is gone; task 2 keeps bob with 100 units.
    EXPECT_EQ(DumpAssignments(host->Tree()), "task 2: 2@100\n");
    EXPECT_EQ(IdOf(ann), -1);
    // Two lines, since ann was assigned to the tasks 1 and 2; both come in addition to the single
    // OnResourceDelete.
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceDeleted"),
              (std::vector<std::string>{"OnTaskResourceDeleted 1 fire=1", "OnTaskResourceDeleted 1 fire=1"}));
    EXPECT_EQ(host->Sinks().Lines("OnResourceDelete"), (std::vector<std::string>{"OnResourceDelete 1"}));

    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(IdOf(ann), -1) << "the old object stays detached; undo makes a new one";
}

// Neither undo nor redo may create a resource 42 that never existed.
TEST_F(ResourceUndoTest, DeletingAnUnknownIdLeavesNothingToBringBack)
{
    const std::string before = Dump();
    // Any success code will do, as removing an ID that is not listed gives S_FALSE.
    EXPECT_TRUE(SUCCEEDED(host->resources.Delete(42)));
    // The results are ignored: the test leaves open whether the deletion recorded a step, and
    // checks the state alone.
    History().Undo();
    History().Redo();
    History().Undo();
    EXPECT_EQ(Dump(), before);
    VARIANT_BOOL included = VARIANT_TRUE;
    host->resources.IsIncluded(42, &included);
    EXPECT_EQ(included, VARIANT_FALSE);
}

// A calendar deleted after the resource keeps the undo working: the resource
// comes back with the default calendar and the history goes on.
TEST_F(ResourceUndoTest, UndoOfADeletionSurvivesItsCalendarBeingGone)
{
    // An older step, there to show that the history can still be walked past the restored
    // deletion.
    ASSERT_EQ(bob->put_Name(Bstr(L"Robert")), S_OK);
    ASSERT_EQ(host->resources.Delete(1), S_OK);
    // Removes the calendar that ann was using when she was deleted, so the undo cannot find it
    // again.
    host->calendars->Delete(1);

    ASSERT_EQ(History().Undo(), S_OK);
    CComPtr<IResource> restored = Resource(1);
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(restored->get_Calendar(&calendar), S_OK);
    EXPECT_EQ(calendar.p, host->standard.p);
    // The assignments return with their units, 50 on task 1, although the calendar could not be
    // restored.
    EXPECT_EQ(DumpAssignments(host->Tree()), "task 1: 1@50\ntask 2: 1@100 2@100\n");
    // Reaches the renaming of bob, who was not deleted, so the object held since SetUp is still
    // the listed one.
    ASSERT_EQ(History().Undo(), S_OK);
    CComBSTR name;
    bob->get_Name(&name);
    EXPECT_EQ(TextOf(name), L"Bob");
}

// Having no calendar is a state of its own: the undo must restore it and not fall back on the
// default calendar.
TEST_F(ResourceUndoTest, ResourceWithoutCalendarIsDeletedAndRestoredWithout)
{
    ASSERT_EQ(ann->put_Calendar(nullptr), S_OK);
    CComPtr<ICalendar> calendar;
    EXPECT_EQ(ann->get_Calendar(&calendar), S_FALSE);
    // Taken after the calendar was removed, since the single undo below reverses the deletion and
    // leaves that earlier step in place.
    const std::string before = Dump();
    ASSERT_EQ(host->resources.Delete(1), S_OK);
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Resource(1)->get_Calendar(&calendar), S_FALSE);
}

TEST_F(ResourceUndoTest, CalendarNotAmongTheControlsCalendarsIsRefused)
{
    CComPtr<RuxCalendars> foreign = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> stranger;
    // A calendar of another collection cannot be found again among the host's calendars, so the
    // edit fails before it changes or records anything.
    foreign->Add(Bstr(L"Stranger"), &stranger);
    const std::string before = Dump();
    EXPECT_EQ(ann->put_Calendar(stranger), E_FAIL);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(History().CountUndo(), 0);
}

// Runs the unit directly with a bit and a value of the test's choice, which the typed setters of
// IResource would not allow.
TEST_F(ResourceUndoTest, ModifyUnitChecksTheValueAgainstTheBit)
{
    struct Case {
        LONG bit;
        CComVariant value;
        HRESULT result;
    };
    // The first three values have the wrong type for their bit and give E_INVALIDARG. A text is
    // the right type for the calendar, but it names none, hence E_FAIL. Bit 512 is accepted and
    // announced although the dump stays the same.
    const Case cases[] = {
        {rpName, CComVariant(12.0), E_INVALIDARG}, {rpCost, CComVariant(L"12"), E_INVALIDARG},
        {rpLoad, CComVariant(12.0), E_INVALIDARG}, {rpCalendar, CComVariant(L"no such GUID"), E_FAIL},
        {512, CComVariant(L"anything"), S_OK},
    };
    const std::string before = Dump();
    for (const Case& c : cases) {
        // Cleared for each case, so the log checked after the loop holds the last case alone.
        host->Sinks().Clear();
        HRESULT hr = History().Execute(std::make_unique<ucModifyResource>(host->resources.Ref(), 1, c.bit, c.value));
        EXPECT_EQ(hr, c.result) << c.bit;
        EXPECT_EQ(Dump(), before) << c.bit;
        EXPECT_EQ(host->Sinks().log.size(), c.result == S_OK ? 1u : 0u) << c.bit;
    }
    EXPECT_EQ(host->Sinks().log, (std::vector<std::string>{"OnResourceModify 1 mask=512"}));
    // The history is not cleared between the cases, so a count of 1 shows that the four refused
    // units were not recorded.
    EXPECT_EQ(History().CountUndo(), 1);
}

// The history outlives the chart control; units of a collection that is gone fail instead of reaching it.
TEST(ResourceUnitLifetime, UnitsOfACollectionThatIsGoneFailQuietly)
{
    // The smallest possible owner: it lends the collection its reference count and sets neither a
    // sink nor a task tree.
    struct Owner : ComObject<IUnknown> {
        RuxResources resources{static_cast<IUnknown*>(this)};
    };
    // This test has no fixture, so it clears what earlier tests may have left in the shared
    // history.
    History().Clear();
    CComPtr<Owner> owner = MakeComObject<Owner>();
    CComPtr<IResource> resource;
    ASSERT_EQ(owner->resources.Add(Bstr(L"Ann"), &resource), S_OK);
    ASSERT_EQ(resource->put_Name(Bstr(L"Anne")), S_OK);
    // Ends the collection while the history still holds two of its units and the test still holds
    // a resource.
    owner.Release();
    EXPECT_TRUE(FAILED(History().Undo()));
    // The failed undo takes nothing off the history: the add and the renaming are both still
    // counted.
    EXPECT_EQ(History().CountUndo(), 2);
    History().Clear();
}

// Deleting all resources is not undoable: it records nothing and clears the
// history, whose steps name resources that are gone.
TEST_F(ResourceUndoTest, DeleteAllRemovesEverythingWithoutUndo)
{
    // Puts a step into the history, so that the count of 0 below shows it was cleared and not just
    // empty from the start.
    ASSERT_EQ(ann->put_Name(Bstr(L"Anne")), S_OK);
    host->Sinks().Clear();
    ASSERT_EQ(host->resources.DeleteAll(), S_OK);

    EXPECT_EQ(History().CountUndo(), 0);
    EXPECT_EQ(History().CountRedo(), 0);
    EXPECT_EQ(IdOf(ann), -1);
    EXPECT_EQ(IdOf(bob), -1);
    EXPECT_EQ(DumpAssignments(host->Tree()), "");
    CComPtr<IResource> unassigned;
    host->resources.get_UnassignedResource(&unassigned);
    CComPtr<IEmployments> employments;
    unassigned->get_Employments(&employments);
    // Starts at -1, so that a call which writes nothing is not taken for an empty list. The third
    // task was unassigned work before, and its record must be gone too.
    LONG count = -1;
    employments->get_Count(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(host->Sinks().log.front(), "OnResourcesCleared");
    EXPECT_TRUE(host->Sinks().Lines("OnResourceDelete").empty());
    // Three assignments went: ann from the first task, ann and bob from the second. They are
    // announced although they are not recorded.
    EXPECT_EQ(host->Sinks().Lines("OnTaskResourceDeleted").size(), 3u);
    EXPECT_TRUE(host->Sinks().Lines("BeginningTransaction").empty());
    // The numbering starts again at 1 once the list is empty.
    EXPECT_EQ(IdOf(host->AddResource(L"fresh")), 1);
}

// Tasks whose resources all went with DeleteAll are no unassigned work until
// their assignments change again; then each is entered once, as a task left
// without assignments is anywhere else.
TEST_F(ResourceUndoTest, TasksBecomeUnassignedWorkAgainOnceAfterDeleteAll)
{
    ASSERT_EQ(host->resources.DeleteAll(), S_OK);
    CComPtr<IResource> unassigned;
    host->resources.get_UnassignedResource(&unassigned);
    CComPtr<IEmployments> employments;
    unassigned->get_Employments(&employments);
    // Reads the records anew on each call. A record that cannot be read gives -1, which matches no
    // task and so makes the comparison fail.
    auto unassignedTaskIds = [&] {
        std::vector<LONG> ids;
        LONG count = 0;
        employments->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IEmployment> record;
            LONG taskId = -1;
            if (SUCCEEDED(employments->Item(index, &record)) && record)
                record->get_TaskID(&taskId);
            ids.push_back(taskId);
        }
        return ids;
    };
    EXPECT_TRUE(unassignedTaskIds().empty());

    CComPtr<IResource> fresh = host->AddResource(L"fresh");
    host->Assign(first, fresh);
    host->Assign(second, fresh);
    EXPECT_TRUE(unassignedTaskIds().empty()) << "assigned tasks are no unassigned work";
    // The first task loses its last resource and is entered once. The second still has one, and
    // the third has had no change of assignments since DeleteAll, so neither appears.
    ASSERT_EQ(Assignments(IdOf(first))->Delete(IdOf(fresh)), S_OK);
    EXPECT_EQ(unassignedTaskIds(), std::vector<LONG>{IdOf(first)});
    // Undoes the removal just made: the task is assigned again and its record must go, and the
    // redo must enter it once and not twice.
    ASSERT_EQ(History().Undo(), S_OK);
    EXPECT_TRUE(unassignedTaskIds().empty());
    ASSERT_EQ(History().Redo(), S_OK);
    EXPECT_EQ(unassignedTaskIds(), std::vector<LONG>{IdOf(first)});
}

// A document being closed empties its tree before its resources: the
// resources clients still hold end up detached all the same.
TEST_F(ResourceUndoTest, DeleteAllAfterTheTreeIsEmptiedDetachesEveryResource)
{
    ASSERT_EQ(host->Tree().Reset(), S_OK);
    host->Sinks().Clear();
    ASSERT_EQ(host->resources.DeleteAll(), S_OK);

    // Without tasks there are no assignments to remove, so the clearing is the single thing
    // announced.
    EXPECT_EQ(host->Sinks().log, (std::vector<std::string>{"OnResourcesCleared"}));
    EXPECT_EQ(History().CountUndo(), 0);
    LONG count = -1;
    host->resources.get_Count(&count);
    EXPECT_EQ(count, 0);
    for (IResource* held : {ann.p, bob.p}) {
        EXPECT_EQ(IdOf(held), -1);
        CComPtr<IAttributes> attributes;
        // A detached resource refuses its attributes, yet its plain properties can still be set,
        // as the load shows on the next line.
        EXPECT_EQ(held->get_Attributes(&attributes), E_FAIL);
        EXPECT_EQ(held->put_Load(10), S_OK);
    }
    EXPECT_EQ(History().CountUndo(), 0) << "a detached resource records nothing";
    CComPtr<IResource> found;
    // The new list is empty, so even an ID that the held resource once had is unknown.
    EXPECT_EQ(host->resources.ItemByID(1, &found), E_INVALIDARG);
    EXPECT_EQ(IdOf(host->AddResource(L"fresh")), 1);
}

} // namespace

} // namespace rux::model
