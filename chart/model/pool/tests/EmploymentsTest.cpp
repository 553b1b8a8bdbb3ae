/*
 * Checks that employment records follow tasks and their assignments, and that a record list finds,
 * orders, dates and deletes its records correctly. The EmploymentsTest and KeptEmploymentTest
 * cases work on a model host: they change tasks, assignments or the tree's GUID and then read the
 * records back through IEmployments. The EmploymentListTest cases work on a list of their own,
 * with no tasks behind it. Small helpers turn records and tasks into text or plain IDs, so a whole
 * list or record is compared at once.
 */
#include "chart/model/pool/RuxEmployments.h"
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <vector>

namespace rux::model {

namespace {

// The records of the open document, as "task:unit" in list order.
std::vector<std::string> Records(IResource* resource)
{
    CComPtr<IEmployments> employments;
    resource->get_Employments(&employments);
    LONG count = 0;
    employments->get_Count(&count);
    std::vector<std::string> records;
    // Reading by position makes the comparisons below cover the order of the records as well as
    // their values.
    for (LONG i = 0; i < count; ++i) {
        // Declared inside the loop so that it is empty again each time Item writes to it.
        CComPtr<IEmployment> employment;
        LONG taskId = 0, unit = 0;
        EXPECT_EQ(employments->Item(i, &employment), S_OK);
        employment->get_TaskID(&taskId);
        employment->get_Unit(&unit);
        records.push_back(std::to_string(taskId) + ":" + std::to_string(unit));
    }
    return records;
}

using Lines = std::vector<std::string>;

// A host with two resources and two tasks that start without assignments. Members are initialised
// in the order they are declared, so host must stay first and task before other: the expected
// texts count on task having ID 1 and other ID 2.
class EmploymentsTest : public ::testing::Test {
protected:
    CComPtr<IResource> Unassigned()
    {
        CComPtr<IResource> unassigned;
        host->resources.get_UnassignedResource(&unassigned);
        return unassigned;
    }

    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    CComPtr<IResource> bob = host->AddResource(L"Bob");
    CComPtr<RuxTask> task = host->AddTask(L"task");
    CComPtr<RuxTask> other = host->AddTask(L"other");
};

// Takes task 1 from unassigned work to ann, then to ann and bob together, then to bob alone, and
// back to unassigned work.
TEST_F(EmploymentsTest, RecordsFollowTheAssignments)
{
    EXPECT_EQ(Records(Unassigned()), (Lines{"1:100", "2:100"}));

    CComPtr<ITaskResource> annOnTask = host->Assign(task, ann);
    EXPECT_EQ(Records(ann), (Lines{"1:100"}));
    EXPECT_EQ(Records(Unassigned()), (Lines{"2:100"}));

    // Changes the units of the existing record; the list still has one entry, not a second one.
    ASSERT_EQ(annOnTask->put_Units(40), S_OK);
    EXPECT_EQ(Records(ann), (Lines{"1:40"}));

    host->Assign(task, bob);
    // The number names an assignment, not a position: after this one is gone, bob's is still
    // deleted as 2.
    ASSERT_EQ(task->Assignments().Delete(1), S_OK);
    EXPECT_EQ(Records(ann), Lines{});
    EXPECT_EQ(Records(bob), (Lines{"1:100"}));
    EXPECT_EQ(Records(Unassigned()), (Lines{"2:100"})) << "a task with another assignment is not unassigned work";

    ASSERT_EQ(task->Assignments().Delete(2), S_OK);
    EXPECT_EQ(Records(bob), Lines{});
    // Task 1 comes back through a newly appended record, so it now stands behind task 2.
    EXPECT_EQ(Records(Unassigned()), (Lines{"2:100", "1:100"}));
}

TEST_F(EmploymentsTest, RecordCopiesTheTask)
{
    host->Assign(task, ann)->put_Units(150);
    // These values are written straight into the properties, past the task's setters, so the
    // records are refreshed only by the UpdateEmployments call that follows.
    RuxTaskProperties& properties = task->Properties();
    properties.startDate = 46144; // 2 May 2026
    properties.endDate = 46151;
    properties.duration = 5;
    properties.EditTexts()->tabletData = Bstr(L"ink");
    properties.bitmappedTask = VARIANT_TRUE;
    properties.name = Bstr(L"renamed");
    task->Assignments().UpdateEmployments();

    CComPtr<IEmployments> employments;
    ann->get_Employments(&employments);
    CComBSTR guid;
    host->Tree().get_GUID(&guid);
    CComPtr<IEmployment> record;
    ASSERT_EQ(employments->Find(guid, 1, &record), S_OK);
    CComBSTR name, tablet, documentGuid;
    DATE start = 0, end = 0;
    DOUBLE duration = 0;
    // Each flag starts as the opposite of the expected value, so a getter that writes nothing
    // makes the test fail.
    VARIANT_BOOL bitmapped = VARIANT_FALSE, filtered = VARIANT_TRUE;
    LONG unit = 0;
    record->get_TaskName(&name);
    record->get_TaskTabletData(&tablet);
    record->get_DocumentGuid(&documentGuid);
    record->get_StartDate(&start);
    record->get_EndDate(&end);
    record->get_Duration(&duration);
    record->get_BitmappedTask(&bitmapped);
    record->get_FilteredTask(&filtered);
    record->get_Unit(&unit);
    EXPECT_EQ(TextOf(name), L"renamed");
    EXPECT_EQ(TextOf(tablet), L"ink");
    EXPECT_EQ(TextOf(documentGuid), TextOf(guid));
    EXPECT_EQ(start, 46144);
    EXPECT_EQ(end, 46151);
    EXPECT_EQ(duration, 5);
    EXPECT_EQ(bitmapped, VARIANT_TRUE);
    EXPECT_EQ(filtered, VARIANT_FALSE);
    EXPECT_EQ(unit, 150);
}

// The values an employment record copies from its task, as one line.
std::wstring Joined(const CComBSTR& name, const CComBSTR& tablet, DATE start, DATE end, DOUBLE duration,
                    VARIANT_BOOL bitmapped, VARIANT_BOOL filtered)
{
    // The bars keep neighbouring values apart: without them name "ab" with no tablet data would
    // read the same as name "a" with data "b".
    return TextOf(name) + L"|" + TextOf(tablet) + L"|" + std::to_wstring(start) + L"|" + std::to_wstring(end) + L"|" +
           std::to_wstring(duration) + L"|" + std::to_wstring(bitmapped) + L"|" + std::to_wstring(filtered);
}

// The record of an assignment and of unassigned work, as the task's values it copies.
std::wstring RecordText(IResource* resource, ITask* task)
{
    CComPtr<IEmployments> employments;
    CComPtr<ITaskTree> tree;
    CComBSTR guid, name, tablet;
    LONG id = 0;
    resource->get_Employments(&employments);
    // The GUID and ID are taken from the task as it is now, so a record made under an earlier GUID
    // of the tree is not found.
    task->get_TaskTree(&tree);
    tree->get_GUID(&guid);
    task->get_ID(&id);
    CComPtr<IEmployment> record;
    // The word returned has no bars, while a text from Joined has six, so a lost record can never
    // equal what TaskText gives.
    if (employments->Find(guid, id, &record) != S_OK)
        return L"none";
    DATE start = 0, end = 0;
    DOUBLE duration = 0;
    VARIANT_BOOL bitmapped = VARIANT_FALSE, filtered = VARIANT_FALSE;
    record->get_TaskName(&name);
    record->get_TaskTabletData(&tablet);
    record->get_StartDate(&start);
    record->get_EndDate(&end);
    record->get_Duration(&duration);
    record->get_BitmappedTask(&bitmapped);
    record->get_FilteredTask(&filtered);
    return Joined(name, tablet, start, end, duration, bitmapped, filtered);
}

// What the task itself says, in the order of RecordText.
std::wstring TaskText(ITask* task)
{
    CComBSTR name, tablet;
    DATE start = 0, end = 0;
    DOUBLE duration = 0;
    VARIANT_BOOL bitmapped = VARIANT_FALSE, filtered = VARIANT_FALSE;
    task->get_Name(&name);
    task->get_TabletData(&tablet);
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Duration(&duration);
    task->get_BitmappedTask(&bitmapped);
    task->get_Filtered(&filtered);
    return Joined(name, tablet, start, end, duration, bitmapped, filtered);
}

// Runs each edit on both tasks: task has its record with ann, other has its record in the
// unassigned work, so both ways of refreshing are covered. The edits add up, as nothing is reset
// between them.
TEST_F(EmploymentsTest, RecordsFollowEveryEditOfTheTaskThroughItsSetters)
{
    host->Assign(task, ann);
    struct Edit {
        const char* what;
        std::function<HRESULT(ITask*)> run;
    };
    // "tusk" and "tank" both have four letters, so a refresh that compared lengths alone would
    // miss the second edit. Priority and percent complete are not among the compared values; for
    // them the test asks only that the record still agrees with the task.
    const Edit edits[] = {
        {"name", [](ITask* t) { return t->put_Name(Bstr(L"tusk")); }},
        {"name of the same length", [](ITask* t) { return t->put_Name(Bstr(L"tank")); }},
        {"start", [](ITask* t) { return t->put_StartDate(46146); }},
        {"duration", [](ITask* t) { return t->put_Duration(3); }},
        {"end", [](ITask* t) { return t->put_EndDate(46153); }},
        {"milestone", [](ITask* t) { return t->put_IsMilestone(VARIANT_TRUE); }},
        {"ink", [](ITask* t) { return t->put_BitmappedTask(VARIANT_TRUE); }},
        {"tablet data", [](ITask* t) { return t->put_TabletData(Bstr(L"strokes")); }},
        {"priority", [](ITask* t) { return t->put_Priority(pr2); }},
        {"complete", [](ITask* t) { return t->put_PercentComplete(30); }},
        {"filtered", [](ITask* t) { return t->put_Filtered(VARIANT_TRUE); }},
    };
    for (const Edit& edit : edits) {
        ASSERT_EQ(edit.run(task), S_OK) << edit.what;
        // The expected text is read from the task after the edit, so whatever the setter changes
        // along with its own value, such as dates and duration together, must reach the record
        // too.
        EXPECT_EQ(RecordText(ann, task), TaskText(task)) << edit.what;
        ASSERT_EQ(edit.run(other), S_OK) << edit.what;
        EXPECT_EQ(RecordText(Unassigned(), other), TaskText(other)) << edit.what;
    }
}

// A task's first assignment takes over its unassigned-work record when nobody
// else holds that record: the result must be what a new record would be.
TEST_F(EmploymentsTest, FirstAssignmentRecordIsNewWhetherOrNotItTakesOverTheUnassignedOne)
{
    CComBSTR guid;
    host->Tree().get_GUID(&guid);
    CComPtr<IEmployments> unassigned;
    Unassigned()->get_Employments(&unassigned);
    // This reference decides the two cases: the unassigned record of other is held here and must
    // not be reused, while nobody holds that of task.
    CComPtr<IEmployment> held;
    ASSERT_EQ(unassigned->Find(guid, IdOf(other), &held), S_OK);
    LONG heldId = 0;
    held->get_ID(&heldId);
    // Texts changed without a refresh: the unassigned records still hold the old ones.
    task->Properties().name = Bstr(L"renamed");
    task->Properties().EditTexts()->tabletData = Bstr(L"ink");
    other->Properties().name = Bstr(L"moved");
    // Taken before either assignment. If it is 10, ann's record must get 11 and bob's 12, whether
    // the record is a new object or one taken over.
    const LONG before = RuxEmployment::HighestId();

    host->Assign(task, ann);
    host->Assign(other, bob);

    const struct {
        IResource* resource;
        RuxTask* task;
        LONG id;
    } expected[] = {{ann, task, before + 1}, {bob, other, before + 2}};
    for (const auto& row : expected) {
        EXPECT_EQ(RecordText(row.resource, row.task), TaskText(row.task)) << IdOf(row.task);
        CComPtr<IEmployment> record;
        // A miss leaves record null, so the same pointer can be passed to the next Find.
        ASSERT_EQ(unassigned->Find(guid, IdOf(row.task), &record), S_FALSE);
        CComPtr<IEmployments> employments;
        row.resource->get_Employments(&employments);
        ASSERT_EQ(employments->Find(guid, IdOf(row.task), &record), S_OK);
        LONG id = 0, unit = 0;
        CComBSTR documentGuid;
        record->get_ID(&id);
        record->get_Unit(&unit);
        record->get_DocumentGuid(&documentGuid);
        EXPECT_EQ(id, row.id) << "every new record takes the next ID";
        EXPECT_EQ(unit, 100);
        EXPECT_EQ(TextOf(documentGuid), TextOf(guid));
        // Matters for the row of other: its new record must be a different object from the one
        // held.
        EXPECT_NE(record.p, held.p);
    }
    // The held record keeps its ID, task ID and old name. Had it been reused, the name would now
    // read "moved".
    LONG id = 0, taskId = 0;
    CComBSTR name;
    held->get_ID(&id);
    held->get_TaskID(&taskId);
    held->get_TaskName(&name);
    EXPECT_EQ(id, heldId) << "a record a client holds is left as it was";
    EXPECT_EQ(taskId, IdOf(other));
    EXPECT_EQ(TextOf(name), L"other");
}

TEST_F(EmploymentsTest, SummaryTaskLeavesTheUnassignedWork)
{
    // True takes the task's record out of the unassigned work and false enters it again. The new
    // entry is appended, which is why task 1 ends up after task 2.
    task->Assignments().UpdateUnassignedEmployment(true);
    EXPECT_EQ(Records(Unassigned()), (Lines{"2:100"}));
    task->Assignments().UpdateUnassignedEmployment(false);
    EXPECT_EQ(Records(Unassigned()), (Lines{"2:100", "1:100"}));
}

// A document is read with the tree's undo recording paused: leaves made meanwhile are only
// noted, and when the pause ends the unassigned work is what it would have been had each
// change entered it at once, in the order the tasks were made.
TEST_F(EmploymentsTest, UnassignedWorkOfAReadIsEnteredWhenThePauseEnds)
{
    // Paused twice, so that the first ResumeRecording ends only the inner pause and must enter
    // nothing.
    RuxTaskTree& tree = host->Tree();
    ASSERT_EQ(tree.PauseRecording(), S_OK);
    ASSERT_EQ(tree.PauseRecording(), S_OK);
    CComPtr<RuxTask> leaf = host->AddTask(L"leaf");           // 3
    CComPtr<RuxTask> assigned = host->AddTask(L"assigned");   // 4, assigned below
    CComPtr<RuxTask> parent = host->AddTask(L"parent");       // 5, a summary below
    CComPtr<RuxTask> child = host->AddTask(L"child", parent); // 6
    CComPtr<RuxTask> deleted = host->AddTask(L"deleted");     // 7, deleted below
    host->Assign(assigned, ann);
    // The deleted task was noted during the pause; when the pause ends it must not get a record.
    ASSERT_EQ(tree.DetachTask(IdOf(deleted)), S_OK);
    leaf->put_Name(Bstr(L"renamed"));
    EXPECT_EQ(Records(Unassigned()), (Lines{"1:100", "2:100"})) << "nothing entered while the pause lasts";
    ASSERT_EQ(tree.ResumeRecording(), S_OK);
    EXPECT_EQ(Records(Unassigned()), (Lines{"1:100", "2:100"})) << "nor when an inner pause ends";

    ASSERT_EQ(tree.ResumeRecording(), S_OK);
    // Of the five tasks made during the pause, 3 and 6 are left: 4 is assigned to ann, 5 has a
    // child and 7 was detached. They follow the two older records in the order they were made.
    EXPECT_EQ(Records(Unassigned()), (Lines{"1:100", "2:100", "3:100", "6:100"}));
    EXPECT_EQ(Records(ann), (Lines{"4:100"}));
    EXPECT_EQ(RecordText(Unassigned(), leaf), TaskText(leaf)) << "the record copies the task as it is at the end";

    // Outside a pause every change enters its record at once again.
    CComPtr<RuxTask> later = host->AddTask(L"later");
    // The new record is the last one, since records are appended.
    EXPECT_EQ(Records(Unassigned()).back(), std::to_string(IdOf(later)) + ":100");
}

// Records of one document hold its GUID as it was when each was made; a GUID
// put on one record, or a later GUID of the tree, leaves the others as they were.
TEST_F(EmploymentsTest, EachRecordKeepsTheDocumentGuidItWasMadeWith)
{
    CComPtr<IResource> unassigned = Unassigned();
    CComPtr<IEmployments> employments;
    unassigned->get_Employments(&employments);
    // When no record is found guid stays null and the result is an empty text, which the checks
    // below read as "no such record".
    const auto guidOf = [&](LONG taskId, BSTR document) {
        CComPtr<IEmployment> record;
        CComBSTR guid;
        if (employments->Find(document, taskId, &record) == S_OK)
            record->get_DocumentGuid(&guid);
        return TextOf(guid);
    };
    CComBSTR first;
    host->Tree().get_GUID(&first);

    CComPtr<IEmployment> record;
    ASSERT_EQ(employments->Find(first, 1, &record), S_OK);
    // Records made for one document may share a single copy of its GUID. The put must give this
    // record another text and leave the shared one alone, or task 2 would no longer be found under
    // the first GUID.
    ASSERT_EQ(record->put_DocumentGuid(Bstr(L"elsewhere")), S_OK);
    EXPECT_EQ(guidOf(1, Bstr(L"elsewhere")), L"elsewhere");
    EXPECT_EQ(guidOf(1, first), L"");
    EXPECT_EQ(guidOf(2, first), TextOf(first));

    // Changes what later records are made with. Task 3 gets the new GUID, while tasks 1 and 2 must
    // still answer to the ones they had.
    ASSERT_EQ(host->Tree().put_GUID(Bstr(L"second")), S_OK);
    CComPtr<RuxTask> third = host->AddTask(L"third");
    EXPECT_EQ(guidOf(3, Bstr(L"second")), L"second");
    EXPECT_EQ(guidOf(2, first), TextOf(first));
    EXPECT_EQ(guidOf(1, Bstr(L"elsewhere")), L"elsewhere");
}

// Records made in several resources while the tree's GUID changes back and forth each hold
// the GUID of their own moment, are found by it, and follow their task's later moves.
TEST_F(EmploymentsTest, RecordsOfSeveralResourcesHoldTheGuidOfTheirOwnDocument)
{
    const auto guidIn = [](IResource* resource, LONG taskId, const wchar_t* document) {
        CComPtr<IEmployments> employments;
        resource->get_Employments(&employments);
        CComPtr<IEmployment> record;
        CComBSTR guid;
        if (employments->Find(Bstr(document), taskId, &record) == S_OK)
            record->get_DocumentGuid(&guid);
        return TextOf(guid);
    };
    // The GUID goes from first to second and back. Bob's list makes a record under "second" and
    // then one under "first", so the text it remembers from its last record must be compared
    // before it is used again.
    ASSERT_EQ(host->Tree().put_GUID(Bstr(L"first")), S_OK);
    host->Assign(task, ann);
    ASSERT_EQ(host->Tree().put_GUID(Bstr(L"second")), S_OK);
    host->Assign(other, bob);
    host->Assign(other, ann);
    ASSERT_EQ(host->Tree().put_GUID(Bstr(L"first")), S_OK);
    host->Assign(task, bob);

    struct Case {
        IResource* resource;
        LONG taskId;
        const wchar_t* document;
        const wchar_t* expected;
    };
    // The last two rows look up existing tasks under the other document's GUID and must find
    // nothing, which shows that the task ID alone is not enough.
    const Case cases[] = {
        {ann, IdOf(task), L"first", L"first"},    {ann, IdOf(other), L"second", L"second"},
        {bob, IdOf(other), L"second", L"second"}, {bob, IdOf(task), L"first", L"first"},
        {ann, IdOf(other), L"first", L""},        {bob, IdOf(task), L"second", L""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(guidIn(each.resource, each.taskId, each.document), each.expected)
            << "task " << each.taskId << " looked up under " << TextOf(Bstr(each.document));

    // A move of the task reaches its records made under the tree's present GUID.
    ASSERT_EQ(task->put_StartDate(46146), S_OK);
    for (IResource* resource : {ann.p, bob.p}) {
        CComPtr<IEmployments> employments;
        resource->get_Employments(&employments);
        CComPtr<IEmployment> record;
        ASSERT_EQ(employments->Find(Bstr(L"first"), IdOf(task), &record), S_OK);
        DATE start = 0;
        record->get_StartDate(&start);
        DATE taskStart = 0;
        task->get_StartDate(&taskStart);
        // Compared with the start read back from the task, so the check holds whatever the setter
        // makes of the date it was given.
        EXPECT_EQ(start, taskStart);
    }
}

// An assignment keeps its record to refresh it on every change of its task; whatever a
// client does to the list meanwhile, the refresh reaches the task's first record in the
// list, as Find gives it, and no other.
TEST(KeptEmploymentTest, DateChangeRefreshesTheTaskFirstRecordWhateverTheListWentThrough)
{
    // Must differ from the start the records have beforehand, because a start equal to kMoved is
    // how the test tells that a record was refreshed.
    constexpr DATE kMoved = 46146;
    struct Case {
        const char* what;
        // Works on the list of the resource, where "earlier" is the record of another task
        // and "own" the task's record after it; returns the record that must be refreshed, if any.
        std::function<CComPtr<IEmployment>(IEmployments*, IEmployment* earlier, IEmployment* own, LONG taskId)> change;
    };
    const Case cases[] = {
        {"nothing", [](IEmployments*, IEmployment*, IEmployment* own, LONG) { return CComPtr<IEmployment>(own); }},
        {"an earlier record put on the task",
         [](IEmployments*, IEmployment* earlier, IEmployment*, LONG taskId) {
             // Now two records carry the task's ID and GUID. The earlier one stands first in the
             // list, so the refresh must move to it although the assignment has kept the other.
             earlier->put_TaskID(taskId);
             return CComPtr<IEmployment>(earlier);
         }},
        {"the task's record put on another task",
         [](IEmployments*, IEmployment*, IEmployment* own, LONG taskId) {
             // An ID that no task here has, so the task is left without a record.
             own->put_TaskID(taskId + 100);
             return CComPtr<IEmployment>();
         }},
        {"the task's record put in another document",
         [](IEmployments*, IEmployment*, IEmployment* own, LONG) {
             // The task ID still matches; only the GUID shows that the record no longer belongs to
             // the task's document.
             own->put_DocumentGuid(Bstr(L"elsewhere"));
             return CComPtr<IEmployment>();
         }},
        {"the task's record deleted",
         [](IEmployments* list, IEmployment*, IEmployment* own, LONG) {
             // The record leaves the list but stays alive through the test's own reference, so the
             // test can check that it was not written.
             list->Delete(own);
             return CComPtr<IEmployment>();
         }},
        {"every record deleted",
         [](IEmployments* list, IEmployment*, IEmployment*, LONG) {
             list->DeleteAll();
             return CComPtr<IEmployment>();
         }},
        {"a twin added after it",
         [](IEmployments* list, IEmployment*, IEmployment* own, LONG taskId) {
             // The twin gets the same GUID and task ID but stands behind the task's record, which
             // therefore stays the first and is the one to refresh.
             CComBSTR guid;
             own->get_DocumentGuid(&guid);
             CComPtr<IEmployment> twin;
             list->Add(&twin);
             twin->put_DocumentGuid(guid);
             twin->put_TaskID(taskId);
             return CComPtr<IEmployment>(own);
         }},
        {"an earlier record deleted, then the list read by position",
         [](IEmployments* list, IEmployment* earlier, IEmployment* own, LONG) {
             // Leaves a hole in front of the task's record. Reading by position closes it and
             // moves that record from place 1 to place 0, and the refresh must still reach it.
             list->Delete(earlier);
             LONG count = 0;
             list->get_Count(&count);
             CComPtr<IEmployment> first;
             list->Item(0, &first);
             return CComPtr<IEmployment>(own);
         }},
    };
    // Each case gets a host of its own, so what one change does to the list cannot reach the next
    // case.
    for (const Case& c : cases) {
        CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
        CComPtr<IResource> ann = host->AddResource(L"Ann");
        CComPtr<RuxTask> other = host->AddTask(L"other");
        CComPtr<RuxTask> task = host->AddTask(L"task");
        // The order matters: other is assigned first, so its record stands before the task's in
        // ann's list, as the cases expect of "earlier" and "own".
        host->Assign(other, ann);
        host->Assign(task, ann);
        CComBSTR guid;
        host->Tree().get_GUID(&guid);
        CComPtr<IEmployments> list;
        ann->get_Employments(&list);
        CComPtr<IEmployment> earlier, own;
        ASSERT_EQ(list->Find(guid, IdOf(other), &earlier), S_OK) << c.what;
        ASSERT_EQ(list->Find(guid, IdOf(task), &own), S_OK) << c.what;

        CComPtr<IEmployment> expected = c.change(list, earlier, own, IdOf(task));
        ASSERT_EQ(task->put_StartDate(kMoved), S_OK) << c.what;

        CComPtr<IEmployment> found;
        list->Find(guid, IdOf(task), &found);
        // Where no record should be left, both pointers are null and still compare equal.
        EXPECT_EQ(found.p, expected.p) << c.what;
        for (IEmployment* record : {earlier.p, own.p}) {
            DATE start = 0;
            record->get_StartDate(&start);
            // Compares two truth values: the expected record must have the new start and the other
            // must not. When none is expected, neither may have it.
            EXPECT_EQ(start == kMoved, record == expected.p) << c.what;
        }

        // Records the list let go of are gone once nobody here holds them: later changes
        // reach the task's first record, and never one that is gone.
        earlier.Release();
        own.Release();
        expected.Release();
        // Two changes, to 46153 and 46160. The second runs on whatever record the assignment has
        // kept after the first.
        for (DATE start : {kMoved + 7, kMoved + 14}) {
            ASSERT_EQ(task->put_StartDate(start), S_OK) << c.what;
            CComPtr<IEmployment> first;
            // In the cases that left the task without a record there is no date to compare; the
            // setter must simply succeed.
            if (list->Find(guid, IdOf(task), &first) != S_OK)
                continue;
            DATE recorded = 0;
            first->get_StartDate(&recorded);
            EXPECT_EQ(recorded, start) << c.what;
        }
    }
}

// A record the list let go of, found gone by a change other than a date change, is
// never written by the date changes that follow; a new record of the task is.
TEST(KeptEmploymentTest, ARecordFoundGoneByARenameIsNotWrittenAgain)
{
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<IResource> ann = host->AddResource(L"Ann");
    CComPtr<RuxTask> task = host->AddTask(L"task");
    host->Assign(task, ann);
    CComBSTR guid;
    host->Tree().get_GUID(&guid);
    CComPtr<IEmployments> list;
    ann->get_Employments(&list);
    // The assignment's record is still in the list here, so this date change goes through it
    // before the list is emptied.
    ASSERT_EQ(task->put_StartDate(46146), S_OK);

    list->DeleteAll();
    // The rename comes between the deletion and the next date change, so it is the first to meet
    // the missing record. The date change after it has no record to write to.
    ASSERT_EQ(task->put_Name(Bstr(L"renamed")), S_OK);
    ASSERT_EQ(task->put_StartDate(46153), S_OK);

    CComPtr<IEmployment> added;
    ASSERT_EQ(list->Add(&added), S_OK);
    // Add gives a record that belongs to no task yet. Only with both the GUID and the task ID put
    // does it become the task's first record, which the next date change must find by searching.
    added->put_DocumentGuid(guid);
    added->put_TaskID(IdOf(task));
    ASSERT_EQ(task->put_StartDate(46160), S_OK);
    DATE start = 0;
    added->get_StartDate(&start);
    EXPECT_EQ(start, 46160);
}

// Works on a bare list whose records get their document, task and dates by hand, so nothing but
// the test changes them.
class EmploymentListTest : public ::testing::Test {
protected:
    // The record is in the list before its GUID and task ID are put, so each call also exercises
    // the handling of keys that change on a held record. EXPECT_EQ is used because the ASSERT
    // macros cannot appear in a function that returns a value.
    CComPtr<IEmployment> Add(const wchar_t* document, LONG taskId, DATE start = 0, DATE end = 0)
    {
        CComPtr<IEmployment> record;
        EXPECT_EQ(list->Add(&record), S_OK);
        record->put_DocumentGuid(Bstr(document));
        record->put_TaskID(taskId);
        record->put_StartDate(start);
        record->put_EndDate(end);
        return record;
    }

    std::vector<LONG> TaskIds()
    {
        std::vector<LONG> ids;
        for (LONG i = 0; i < list->Count(); ++i) {
            CComPtr<IEmployment> record;
            EXPECT_EQ(list->Item(i, &record), S_OK);
            // The cast holds because the list fills itself with RuxEmployment objects.
            ids.push_back(static_cast<RuxEmployment*>(record.p)->TaskId());
        }
        return ids;
    }

    CComPtr<RuxEmployments> list = MakeComObject<RuxEmployments>();
};

TEST_F(EmploymentListTest, DatesAndDurationsOutsideTheDateRangeAreRefused)
{
    CComPtr<IEmployment> record = Add(L"doc", 1, 45292, 45293);
    ASSERT_EQ(record->put_Duration(1), S_OK);
    // Not a number, both infinities, and finite values too large and too small: -1e7 lies some ten
    // million days before day zero, far below the earliest OLE date.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e7}) {
        EXPECT_EQ(record->put_StartDate(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(record->put_EndDate(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(record->put_Duration(bad), E_INVALIDARG) << bad;
    }
    // Reads all three values back to show that a refused put leaves the earlier value in place.
    DATE start = 0, end = 0;
    double duration = 0;
    record->get_StartDate(&start);
    record->get_EndDate(&end);
    record->get_Duration(&duration);
    EXPECT_EQ(start, 45292);
    EXPECT_EQ(end, 45293);
    EXPECT_EQ(duration, 1);
}

// The counter is shared by all lists, so the IDs are compared with each other and not with fixed
// numbers. If the first is 10, the second is 11, the put raises the counter to 511 and the third
// gets 512.
TEST_F(EmploymentListTest, IdsComeFromOneCounterThatAPutRaises)
{
    LONG first = 0, second = 0, third = 0;
    Add(L"d", 1)->get_ID(&first);
    CComPtr<IEmployment> record = Add(L"d", 2);
    record->get_ID(&second);
    EXPECT_EQ(second, first + 1);
    const LONG raised = second + 500;
    record->put_ID(raised);
    Add(L"d", 3)->get_ID(&third);
    EXPECT_EQ(third, raised + 1);
    // A lower ID may be put on a record, but it must not bring the counter down, or later records
    // would repeat IDs already given out.
    record->put_ID(7);
    EXPECT_EQ(RuxEmployment::HighestId(), raised + 1);
}

TEST_F(EmploymentListTest, FindMatchesDocumentAndTask)
{
    CComPtr<IEmployment> here = Add(L"here", 4);
    CComPtr<IEmployment> there = Add(L"there", 4);
    CComPtr<IEmployment> found;
    ASSERT_EQ(list->Find(Bstr(L"there"), 4, &found), S_OK);
    EXPECT_EQ(found.p, there.p);
    // Released before each further Find, which writes its result over the pointer without
    // releasing what was there.
    found.Release();
    EXPECT_EQ(list->Find(Bstr(L"elsewhere"), 4, &found), S_FALSE);
    EXPECT_FALSE(found);
    // The GUID is matched with regard to case.
    EXPECT_EQ(list->Find(Bstr(L"THERE"), 4, &found), S_FALSE);

    // Moves a held record to another task: it must be gone under the old ID and found under the
    // new one.
    here->put_TaskID(9);
    EXPECT_EQ(list->Find(Bstr(L"here"), 4, &found), S_FALSE);
    ASSERT_EQ(list->Find(Bstr(L"here"), 9, &found), S_OK);
    EXPECT_EQ(found.p, here.p);
    found.Release();

    Add(L"", 5);
    EXPECT_EQ(list->Find(nullptr, 5, &found), S_OK) << "a null GUID equals the empty one";
}

TEST_F(EmploymentListTest, FindGivesTheFirstOfTwinRecords)
{
    CComPtr<IEmployment> first = Add(L"d", 1);
    CComPtr<IEmployment> twin = Add(L"d", 2);
    // The twin enters as task 2 and becomes task 1 afterwards, so it matches the first record's
    // key but stands behind it.
    twin->put_TaskID(1);
    CComPtr<IEmployment> found;
    ASSERT_EQ(list->Find(Bstr(L"d"), 1, &found), S_OK);
    EXPECT_EQ(found.p, first.p);
    // With the first record gone the twin is the first match, so the same search must now give it.
    list->Delete(first);
    found.Release();
    ASSERT_EQ(list->Find(Bstr(L"d"), 1, &found), S_OK);
    EXPECT_EQ(found.p, twin.p);
}

// Short lists are searched in place, long ones through an index built on the
// way: finding, twins, moved and deleted records answer alike either way.
TEST_F(EmploymentListTest, FindAnswersAlikeInShortAndLongLists)
{
    // With the three records added below, the lists hold 3, 9 and 23 records, and the same steps
    // must give the same answers in each.
    for (int fillers : {0, 6, 20}) {
        list = MakeComObject<RuxEmployments>();
        // Fillers use their own document and IDs from 1000 up, so they never match a search made
        // below.
        for (int i = 0; i < fillers; ++i)
            Add(L"filler", 1000 + i);
        CComPtr<IEmployment> first = Add(L"d", 1);
        CComPtr<IEmployment> twin = Add(L"d", 2);
        twin->put_TaskID(1);
        CComPtr<IEmployment> elsewhere = Add(L"e", 1);
        const auto found = [&](const wchar_t* document, LONG taskId) {
            CComPtr<IEmployment> record;
            list->Find(Bstr(document), taskId, &record);
            return record;
        };
        EXPECT_EQ(found(L"d", 1), first) << fillers;
        EXPECT_EQ(found(L"e", 1), elsewhere) << fillers;
        EXPECT_FALSE(found(L"d", 2)) << fillers;
        ASSERT_EQ(list->Delete(first), S_OK);
        EXPECT_EQ(found(L"d", 1), twin) << fillers;
        // Moves the only record left under task 1 in "d", so the old key must find nothing and the
        // new one must find the twin.
        twin->put_TaskID(3);
        EXPECT_FALSE(found(L"d", 1)) << fillers;
        EXPECT_EQ(found(L"d", 3), twin) << fillers;
        ASSERT_EQ(list->DeleteByDocumentGuid(Bstr(L"e")), S_OK);
        EXPECT_FALSE(found(L"e", 1)) << fillers;
        // Of the three records after the fillers only the twin is left: first was deleted by
        // itself and elsewhere with its document.
        EXPECT_EQ(list->Count(), fillers + 1);
        ASSERT_EQ(list->DeleteAll(), S_OK);
        EXPECT_FALSE(found(L"d", 3)) << fillers;
        // An emptied list must go on working: a record added now has to be found like any other.
        Add(L"d", 3);
        EXPECT_TRUE(found(L"d", 3)) << fillers;
    }
}

TEST_F(EmploymentListTest, DeletionsKeepTheOrderOfTheRest)
{
    std::vector<CComPtr<IEmployment>> records;
    // IDs 3, 6 and 9 go to document "b" and the other six to "a".
    for (LONG id = 1; id <= 9; ++id)
        records.push_back(Add(id % 3 == 0 ? L"b" : L"a", id));
    // Positions count from 0 while IDs count from 1, so this deletes task 1 and the next line task
    // 5.
    EXPECT_EQ(list->Delete(records[0]), S_OK);
    EXPECT_EQ(list->Delete(records[4]), S_OK);
    EXPECT_EQ(list->Delete(records[4]), S_OK) << "a record no longer held changes nothing";
    EXPECT_EQ(TaskIds(), (std::vector<LONG>{2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(list->DeleteByDocumentGuid(Bstr(L"b")), S_OK);
    EXPECT_EQ(TaskIds(), (std::vector<LONG>{2, 4, 7, 8}));

    CComPtr<IEmployment> outOfRange;
    // Four records are left, so 4 is the first position past the end.
    EXPECT_EQ(list->Item(4, &outOfRange), E_FAIL);
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(list->Item(-1, &outOfRange), E_FAIL);
    EXPECT_EQ(list->Delete(nullptr), E_POINTER);
    // Deleting another list's record reports success but must leave it there, so the other list
    // still counts one.
    CComPtr<RuxEmployments> elsewhere = MakeComObject<RuxEmployments>();
    CComPtr<IEmployment> foreign;
    elsewhere->Add(&foreign);
    EXPECT_EQ(list->Delete(foreign), S_OK);
    EXPECT_EQ(elsewhere->Count(), 1);

    EXPECT_EQ(list->DeleteAll(), S_OK);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Find(Bstr(L"a"), 2, &outOfRange), S_FALSE);
}

TEST_F(EmploymentListTest, MinAndMaxDateOfTheRecords)
{
    // A value no record has, so the check after the two calls shows that an empty list leaves the
    // result unwritten.
    DATE date = -1;
    EXPECT_EQ(list->get_MinDate(&date), S_FALSE);
    EXPECT_EQ(list->get_MaxDate(&date), S_FALSE);
    EXPECT_EQ(date, -1);

    Add(L"d", 1, 46144, 46151); // 2 May to 9 May 2026
    EXPECT_EQ(list->get_MinDate(&date), S_OK);
    EXPECT_EQ(date, 46144);
    EXPECT_EQ(list->get_MaxDate(&date), S_OK);
    EXPECT_EQ(date, 46151);

    // Starts earlier than the first record but also ends earlier. The minimum must move to 46140
    // while the maximum stays at 46151, so each is taken over all records and not from a single
    // one.
    Add(L"d", 2, 46140, 46148);
    list->get_MinDate(&date);
    EXPECT_EQ(date, 46140);
    list->get_MaxDate(&date);
    EXPECT_EQ(date, 46151);
}

// The two text getters differ: tablet data accepts a null pointer and reports S_OK, while the name
// answers E_POINTER.
TEST_F(EmploymentListTest, TabletDataGetAcceptsANullOutPointer)
{
    CComPtr<IEmployment> record = Add(L"d", 1);
    EXPECT_EQ(record->get_TaskTabletData(nullptr), S_OK);
    EXPECT_EQ(record->get_TaskName(nullptr), E_POINTER);
    CComBSTR data;
    EXPECT_EQ(record->get_TaskTabletData(&data), S_OK);
    // A record that was never given tablet data returns a null string.
    EXPECT_FALSE(data);
}

} // namespace

} // namespace rux::model
