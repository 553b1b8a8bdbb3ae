/*
 * Drives dependency links through the COM interfaces of a task tree and checks return codes, task
 * dates, sink events, undo steps and path queries. The fixture builds four unlinked root tasks,
 * then empties the history and the event record, so a test sees just its own effects. Tests link
 * tasks by ID through the tree and read the links back as views taken from a task's predecessor or
 * successor list. A test that counts steps or events after links of its own must clear those
 * records again first. Where an edit has to be refused or reversed, a text dump of the whole tree
 * taken beforehand is compared with one taken afterwards.
 */
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <functional>

namespace rux::model {

namespace {

// Four root tasks of one day each on Monday: A, B, C and D.
class DependencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: Task() finds a task by its position here, and the tests rely on A to
        // D having the IDs 1 to 4.
        for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) {
            tasks.push_back(AddTask(tree, 0, name));
            Place(tasks.back(), Monday, Hours(8));
        }
        // Adding and placing the tasks must not count as steps or events of the test that follows.
        History().Clear();
        host->sinks.Clear();
    }

    // Accepts 'A' to 'D' only, as the letter's distance from 'A' is used as an unchecked index.
    // Tasks that a test adds itself are reached by their own pointers or IDs.
    ITask* Task(char name) { return tasks[static_cast<std::size_t>(name - 'A')]; }
    LONG Id(char name) { return IdOf(Task(name)); }

    // Returns the view at position 0 of the chosen list, so the task needs at least one link on
    // that side. A failed lookup is reported as a test failure but does not stop the test.
    CComPtr<ITaskDependency> FirstLink(ITask* task, bool successors)
    {
        CComPtr<ITaskDependencies> links;
        successors ? task->get_Successors(&links) : task->get_Predecessors(&links);
        CComPtr<ITaskDependency> link;
        EXPECT_EQ(links->Item(0, &link), S_OK);
        return link;
    }

    // The tree pointer below is taken from the host and holds no reference, so the host has to be
    // declared first. Members are destroyed in reverse order, which releases the tasks before the
    // host.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    std::vector<CComPtr<ITask>> tasks;
};

// The source A runs Wednesday to Thursday; B starts on Monday and moves by the link's type.
TEST_F(DependencyTest, EachLinkTypeAlignsTheDependentTask)
{
    struct Case {
        const char* what;
        // Held as a plain number so that the table can also carry a value outside the enumeration.
        LONG type;
        DATE start;
        DATE end;
    };
    const Case cases[] = {
        {"start to start: B starts with A", dtStartToStart, Wednesday, Wednesday},
        {"start to finish: B ends the day before A starts", dtStartToFinish, Tuesday, Tuesday},
        {"finish to start: B starts the day after A ends", dtFinishToStart, Friday, Friday},
        {"finish to finish: B ends with A", dtFinishToFinish, Thursday, Thursday},
        {"a type outside the four aligns nothing", 7, Monday, Monday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tasks are placed afresh for each case, because unlinking at the end of the previous
        // one leaves B where the link had moved it.
        Place(Task('A'), Wednesday, Hours(16));
        Place(Task('B'), Monday, Hours(8));
        ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), static_cast<RuxDependencyType>(c.type)), S_OK);
        ExpectDates(Task('B'), c.start, c.end, c.what);
        RuxDependencyType stored = dtFinishToStart;
        FirstLink(Task('B'), false)->get_Type(&stored);
        // Holds for type 7 as well: an unknown type is stored as given, although it moves nothing.
        EXPECT_EQ(stored, c.type);
        ASSERT_EQ(tree->DependencyUnlink(Id('A'), Id('B')), S_OK);
        ExpectDates(Task('B'), c.start, c.end, "unlinking corrects no date");
    }
}

TEST_F(DependencyTest, FinishToStartRespectsPartDaysAndTheAutocorrectSwitch)
{
    Place(Task('A'), Monday, Hours(4));
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToStart), S_OK);
    // B's eight hours are split by the part day: four are left on Monday after A, the other four
    // run into Tuesday.
    ExpectDates(Task('B'), Monday + Hours(4), Tuesday + Hours(4), "B starts when A's half day ends");

    // From here a new link is recorded without touching dates. C and D both stay on Monday,
    // although finish to start would put D on Tuesday.
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('C'), Id('D'), dtFinishToStart), S_OK);
    ExpectDates(Task('D'), Monday, Monday, "without autocorrection D stays where it is");
}

// Covers refusals by DependencyLink and by put_Type. Each must return its error, leave the tree as
// it was and add nothing to the undo history.
TEST_F(DependencyTest, RefusedLinksLeaveNoStep)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"S");
    CComPtr<ITask> subtask = AddTask(tree, IdOf(summary), L"S1");
    // The chain A to B to C gives the table an existing pair to repeat and a path that a link from
    // C to A would close.
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('B'), Id('C'), dtFinishToStart), S_OK);
    // The two links just made are steps of their own, and the count of zero below must not include
    // them.
    History().Clear();
    struct Case {
        const char* what;
        LONG source;
        LONG dependent;
        RuxDependencyType type;
        HRESULT expected;
    };
    // A pair can be linked once whatever the type, so the repeated A to B is refused even as start
    // to start. Unknown IDs give E_INVALIDARG, while links between known tasks that break a rule
    // give E_FAIL.
    const Case cases[] = {
        {"to itself", Id('A'), Id('A'), dtFinishToStart, E_FAIL},
        {"unknown dependent", Id('A'), 999, dtFinishToStart, E_INVALIDARG},
        {"unknown source", 999, Id('A'), dtFinishToStart, E_INVALIDARG},
        {"twice", Id('A'), Id('B'), dtStartToStart, E_FAIL},
        {"closing a cycle", Id('C'), Id('A'), dtFinishToStart, E_FAIL},
        {"summary to its subtask", IdOf(summary), IdOf(subtask), dtFinishToStart, E_FAIL},
        {"subtask to its summary", IdOf(subtask), IdOf(summary), dtStartToStart, E_FAIL},
        {"finish to finish into a summary", Id('D'), IdOf(summary), dtFinishToFinish, E_FAIL},
        {"start to finish into a summary", Id('D'), IdOf(summary), dtStartToFinish, E_FAIL},
    };
    const std::string before = DumpTaskTree(tree);
    for (const Case& c : cases) {
        EXPECT_EQ(tree->DependencyLink(c.source, c.dependent, c.type), c.expected) << c.what;
        EXPECT_EQ(History().CountUndo(), 0) << c.what;
    }
    // An unchanged dump shows that no refused link left a list entry or a date behind, which the
    // return code alone would not reveal.
    EXPECT_EQ(DumpTaskTree(tree), before);

    // A link that sets the start of a summary is accepted, so the two refusals above come from the
    // link's type and not from the summary being the dependent.
    ASSERT_EQ(tree->DependencyLink(Id('D'), IdOf(summary), dtFinishToStart), S_OK);
    CComPtr<ITaskDependency> link = FirstLink(summary, false);
    History().Clear();
    // Changing the type is held to the same rule as linking: a link into a summary cannot be
    // turned into one that sets its end.
    EXPECT_EQ(link->put_Type(dtStartToFinish), E_FAIL);
    EXPECT_EQ(link->put_Type(dtFinishToStart), S_OK) << "the same type records nothing";
    EXPECT_EQ(History().CountUndo(), 0);
    RuxDependencyType type = dtStartToStart;
    link->get_Type(&type);
    EXPECT_EQ(type, dtFinishToStart);
}

// Checks how a link list is ordered, searched and enumerated, and which end of a link its view
// names. A predecessor list names the source, a successor list the dependent task.
TEST_F(DependencyTest, ListsAreSortedByPairTaskAndViewsNameTheOtherTask)
{
    // The fixture used the IDs 1 to 4, so these tasks get 5 to 7 and the sources below exist.
    for (int i = 0; i < 3; ++i)
        AddTask(tree, 0, L"more");
    // Linked out of order on purpose: a list that merely appended would read 7, 3, 5 instead of 3,
    // 5, 7.
    for (LONG source : {7, 3, 5})
        ASSERT_EQ(tree->DependencyLink(source, Id('A'), dtStartToStart), S_OK);
    CComPtr<ITaskDependencies> predecessors;
    Task('A')->get_Predecessors(&predecessors);
    LONG count = 0;
    predecessors->get_Count(&count);
    ASSERT_EQ(count, 3);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskDependency> link;
        CComPtr<ITask> pair;
        ASSERT_EQ(predecessors->Item(i, &link), S_OK);
        ASSERT_EQ(link->get_PairTask(&pair), S_OK);
        // Positions 0, 1 and 2 must give the IDs 3, 5 and 7.
        EXPECT_EQ(IdOf(pair), 3 + 2 * i);
    }
    CComPtr<ITaskDependency> found, missing, outside;
    EXPECT_EQ(predecessors->ItemByTaskID(5, &found), S_OK);
    // B is a task of the tree but no predecessor of A, so the search covers the list and not the
    // tree.
    EXPECT_EQ(predecessors->ItemByTaskID(Id('B'), &missing), E_INVALIDARG);
    EXPECT_FALSE(missing);
    // Positions count from zero, so with three links 3 is the first one outside.
    EXPECT_EQ(predecessors->Item(3, &outside), E_INVALIDARG);

    CComPtr<ITask> dependent;
    CComPtr<ITask> source;
    CComPtr<ITask> seven;
    tree->GetTask(7, &seven);
    FirstLink(seven, true)->get_PairTask(&dependent);
    EXPECT_EQ(IdOf(dependent), Id('A')) << "a successor list names the dependent task";

    CComPtr<IUnknown> enumUnknown;
    ASSERT_EQ(predecessors->get__NewEnum(&enumUnknown), S_OK);
    CComQIPtr<IEnumVARIANT> items(enumUnknown);
    ASSERT_TRUE(items);
    CComVariant item;
    ASSERT_EQ(items->Next(1, &item, nullptr), S_OK);
    CComQIPtr<ITaskDependency> enumerated(item.pdispVal);
    CComPtr<ITaskDependency> first;
    predecessors->Item(0, &first);
    // Both are pointers to the same interface, so equal values mean one shared view object rather
    // than two views of the same link.
    EXPECT_EQ(enumerated.p, first.p) << "the enumerator hands out the views Item gives";
}

// A client may keep a view after its link is gone. The view still reports the last type, but it no
// longer leads to a task and refuses a new type.
TEST_F(DependencyTest, AViewOfARemovedLinkNamesNoTaskAndCannotChange)
{
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToFinish), S_OK);
    CComPtr<ITaskDependency> link = FirstLink(Task('A'), true);
    // Drops the events of linking, so that the list below holds those of the unlinking alone.
    host->sinks.Clear();
    ASSERT_EQ(tree->DependencyUnlink(Id('A'), Id('B')), S_OK);
    // The deletion is announced before the change of the two tasks, whose IDs follow as source 1
    // and dependent 2.
    EXPECT_EQ(host->sinks.Lines("OnDependency"),
              (std::vector<std::string>{"OnDependencyDeleted link", "OnDependencyTaskChanged 1 2"}));
    CComPtr<ITask> pair;
    EXPECT_EQ(link->get_PairTask(&pair), E_FAIL);
    RuxDependencyType type = dtStartToStart;
    EXPECT_EQ(link->get_Type(&type), S_OK);
    EXPECT_EQ(type, dtFinishToFinish);
    EXPECT_EQ(link->put_Type(dtStartToStart), E_FAIL);
    EXPECT_EQ(tree->DependencyUnlink(Id('A'), Id('B')), E_FAIL) << "nothing left to unlink";
}

// The finish link of the task that would become a summary goes only with a move or an addition that is made.
TEST_F(DependencyTest, RefusedMoveOrAdditionUnderATaskWithAFinishLinkKeepsTheLink)
{
    // This is the link at stake: B would have to lose it on becoming a summary, since a summary's
    // end cannot be set by a link.
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToFinish), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('C'), Id('D'), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('D'), Id('B'), dtFinishToStart), S_OK);
    History().Clear();
    // Taken once for all three refusals. If one of them dropped the link from A to B before
    // failing, the later dump would differ.
    const std::string before = DumpTaskTree(tree);
    EXPECT_EQ(tree->MoveTask(Id('C'), Id('B'), 5), E_INVALIDARG) << "beyond the end of the list";
    EXPECT_EQ(tree->MoveTask(Id('C'), Id('B'), 0), RUX_E_CIRCULAR_DEPENDENCY) << "C would lead through D to B";
    CComPtr<ITasks> subtasks;
    ASSERT_EQ(Task('B')->get_Subtasks(&subtasks), S_OK);
    CComPtr<ITask> refused;
    EXPECT_EQ(subtasks->AddWithID(Id('A'), -1, Bstr(L"E"), &refused), E_FAIL) << "an ID in use";
    EXPECT_EQ(DumpTaskTree(tree), before);
    EXPECT_EQ(History().CountUndo(), 0);
}

// Runs each kind of edit that touches links on the same starting model and checks that it is one
// step which can be undone and redone without loss.
TEST_F(DependencyTest, EveryLinkEditIsUndoneAndRedoneExactly)
{
    // A gets three successors with three types, so deleting A or its whole list has several links
    // to bring back, each with its own type.
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToFinish), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('C'), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('D'), dtStartToStart), S_OK);
    struct Edit {
        const char* what;
        // The edit is stored as a call and looks up its tasks when run, because earlier edits have
        // to be undone before it starts.
        std::function<HRESULT()> run;
    };
    const Edit edits[] = {
        {"link", [&] { return tree->DependencyLink(Id('B'), Id('D'), dtFinishToStart); }},
        {"unlink a finish-to-finish link", [&] { return tree->DependencyUnlink(Id('A'), Id('B')); }},
        {"type", [&] { return FirstLink(Task('B'), false)->put_Type(dtFinishToStart); }},
        {"delete all successors",
         [&] {
             // All three links of A go in this single call, and they must come back with a single
             // undo.
             CComPtr<ITaskDependencies> links;
             Task('A')->get_Successors(&links);
             return links->DeleteAll();
         }},
        {"longer source pushes its successors", [&] { return Task('A')->put_Duration(Hours(24)); }},
        // B's finish-to-finish predecessor goes when B becomes a summary task.
        {"move under a task with a finish-to-finish predecessor", [&] { return tree->MoveTask(Id('C'), Id('B'), 0); }},
        {"add under a task with a finish-to-finish predecessor",
         [&] {
             CComPtr<ITask> added;
             return tree->AddTask(Id('B'), -1, Bstr(L"E"), &added);
         }},
        // Last: the undone deletion brings A back as a new object.
        {"delete the source task", [&] { return tree->DeleteTask(Id('A')); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string before = DumpTaskTree(tree);
        ExpectOneUndoableStep(tree, edit.run);
        // The helper leaves the edit redone, so one more undo returns to the starting model. That
        // both checks the undo after a redo and prepares the next edit.
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), before);
    }
}

// A change travels the whole chain, not just to the next task. With AutoAlign a successor can also
// be pulled back; without it, it is only pushed.
TEST_F(DependencyTest, MovedTasksPushTheirSuccessorsAlongTheLinks)
{
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('B'), Id('C'), dtFinishToStart), S_OK);
    ExpectDates(Task('C'), Wednesday, Wednesday, "linked into a chain");
    // A now ends on Tuesday instead of Monday, which moves B from Tuesday to Wednesday and C from
    // Wednesday to Thursday.
    ASSERT_EQ(Task('A')->put_Duration(Hours(16)), S_OK);
    ExpectDates(Task('B'), Wednesday, Wednesday, "B follows A's longer end");
    ExpectDates(Task('C'), Thursday, Thursday, "and C follows B");

    ASSERT_EQ(tree->put_AutoAlign(VARIANT_FALSE), S_OK);
    // A ends on Monday again and B could start on Tuesday, but it keeps the Wednesday it was
    // pushed to.
    ASSERT_EQ(Task('A')->put_Duration(Hours(8)), S_OK);
    ExpectDates(Task('B'), Wednesday, Wednesday, "without AutoAlign successors are never pulled back");
}

// When the source moves back, AutoAlign takes along only a successor that touched it. One with a
// gap before it was placed there and keeps its date.
TEST_F(DependencyTest, AutoAlignDragsAStartToStartSuccessorThatSatAgainstTheSource)
{
    Place(Task('A'), Wednesday, Hours(8));
    // C is placed later than A before the link is made. Start to start allows that, so linking
    // leaves the gap in place.
    Place(Task('C'), Thursday, Hours(8));
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtStartToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('C'), dtStartToStart), S_OK);
    ExpectDates(Task('B'), Wednesday, Wednesday, "B starts with A");
    ASSERT_EQ(Task('A')->SetStartEndDate(Monday), S_OK);
    ExpectDates(Task('B'), Monday, Monday, "B started with A and follows it back");
    ExpectDates(Task('C'), Thursday, Thursday, "C started later and stays");
}

// The link hangs on the summary while the edit is made on its subtask, so the change has to climb
// to the parent before it can push D.
TEST_F(DependencyTest, ASubtaskMovedLaterPushesTheSummarysSuccessors)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"S");
    CComPtr<ITask> subtask = AddTask(tree, IdOf(summary), L"S1");
    Place(subtask, Monday, Hours(8));
    ASSERT_EQ(tree->DependencyLink(IdOf(summary), Id('D'), dtFinishToStart), S_OK);
    ExpectDates(Task('D'), Tuesday, Tuesday, "after the summary");
    ASSERT_EQ(subtask->SetStartEndDate(Wednesday), S_OK);
    ExpectDates(summary, Wednesday, Wednesday, "the summary follows its subtask");
    ExpectDates(Task('D'), Thursday, Thursday, "the summary's successor is pushed");
}

// A tree of links whose paths leave dead ends behind: A to B to C ends there,
// A to D branches to E and to F, F leads to G. A target past the second branch
// of a task is found after the first branch was searched out, and the search
// gives the same answers when repeated.
TEST_F(DependencyTest, PathSearchGoesOnPastSearchedOutBranches)
{
    // Only the paths matter here, so linking need not move any dates.
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    const LONG e = IdOf(AddTask(tree, 0, L"E")), f = IdOf(AddTask(tree, 0, L"F")), g = IdOf(AddTask(tree, 0, L"G"));
    for (auto [source, dependent] :
         {std::pair{Id('A'), Id('B')}, {Id('B'), Id('C')}, {Id('A'), Id('D')}, {Id('D'), e}, {Id('D'), f}, {f, g}})
        ASSERT_EQ(tree->DependencyLink(source, dependent, dtFinishToStart), S_OK);
    struct Case {
        LONG from, to;
        VARIANT_BOOL expected;
    } cases[] = {
        {Id('A'), g, VARIANT_TRUE},  {Id('A'), e, VARIANT_TRUE},        {Id('A'), Id('C'), VARIANT_TRUE},
        {Id('D'), g, VARIANT_TRUE},  {Id('B'), g, VARIANT_FALSE},       {e, g, VARIANT_FALSE},
        {g, Id('A'), VARIANT_FALSE}, {Id('C'), Id('D'), VARIANT_FALSE},
    };
    // The second round would give wrong answers if the first one left tasks marked as already
    // searched.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            // Neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that succeeds without
            // writing its result fails the comparison.
            VARIANT_BOOL exists = 7;
            ASSERT_EQ(tree->TaskPathExists(c.from, c.to, &exists), S_OK);
            EXPECT_EQ(exists, c.expected) << c.from << " to " << c.to << " in round " << round;
        }
    // A leads through D and F to G, so this link would close a cycle.
    EXPECT_EQ(tree->DependencyLink(g, Id('A'), dtFinishToStart), E_FAIL);
    // E and F share the source D, but a common source is no path between them.
    EXPECT_EQ(tree->DependencyLink(e, f, dtFinishToStart), S_OK) << "no path leads back from F to E";
}

// Forty diamonds in a row: a path search without memory would try 2^40 paths
// and never end.
TEST_F(DependencyTest, PathSearchIsLinearOnDiamonds)
{
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    // Always the lowest task of the ladder so far: each diamond hangs on the bottom of the one
    // above, and after the loop this is the end of the fortieth.
    LONG top = Id('A');
    for (int i = 0; i < 40; ++i) {
        LONG left = IdOf(AddTask(tree, 0, L"left"));
        LONG right = IdOf(AddTask(tree, 0, L"right"));
        LONG bottom = IdOf(AddTask(tree, 0, L"bottom"));
        for (auto [source, dependent] : {std::pair{top, left}, {top, right}, {left, bottom}, {right, bottom}})
            ASSERT_EQ(tree->DependencyLink(source, dependent, dtFinishToStart), S_OK);
        top = bottom;
    }
    VARIANT_BOOL exists = VARIANT_FALSE;
    ASSERT_EQ(tree->TaskPathExists(Id('A'), top, &exists), S_OK);
    EXPECT_EQ(exists, VARIANT_TRUE);
    // The end of the ladder has no successors. The result still holds VARIANT_TRUE from the call
    // before, so it has to be overwritten.
    ASSERT_EQ(tree->TaskPathExists(top, Id('A'), &exists), S_OK);
    EXPECT_EQ(exists, VARIANT_FALSE);
    // B has no links at all, so no path can exist however far the ladder is followed.
    ASSERT_EQ(tree->TaskPathExists(Id('A'), Id('B'), &exists), S_OK);
    EXPECT_EQ(exists, VARIANT_FALSE) << "the whole ladder is searched and no path found";
    // Refusing a cycle also needs a path search, here across all forty diamonds.
    EXPECT_EQ(tree->DependencyLink(top, Id('A'), dtFinishToStart), E_FAIL);
}

// Links held by summary tasks lead from and to all their leaves, in both
// directions of the search: S holds a1 and a2, T holds U, which holds b1; S
// leads to x and x to T. The answers are the same from either end of a path.
TEST_F(DependencyTest, PathsRunThroughTheLinksOfSummaryTasks)
{
    ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    const LONG s = IdOf(AddTask(tree, 0, L"S")), t = IdOf(AddTask(tree, 0, L"T"));
    const LONG a1 = IdOf(AddTask(tree, s, L"a1")), a2 = IdOf(AddTask(tree, s, L"a2"));
    const LONG u = IdOf(AddTask(tree, t, L"U")), b1 = IdOf(AddTask(tree, u, L"b1"));
    const LONG x = Id('A');
    // This link belongs to S alone, yet a1 and a2 must reach x through it. The next one likewise
    // lets x reach U and b1 through T.
    ASSERT_EQ(tree->DependencyLink(s, x, dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(x, t, dtStartToStart), S_OK);
    // From a2 to u the path climbs to S, crosses x to T and goes down to U. From u to b1 no link
    // is needed, as b1 lies below U. From x to a1 there is none, because the link of S leads out
    // of it.
    struct Case {
        LONG from, to;
        VARIANT_BOOL expected;
    } cases[] = {
        {a1, b1, VARIANT_TRUE}, {a2, u, VARIANT_TRUE},   {s, t, VARIANT_TRUE},  {x, b1, VARIANT_TRUE},
        {a2, x, VARIANT_TRUE},  {b1, a1, VARIANT_FALSE}, {t, s, VARIANT_FALSE}, {x, a1, VARIANT_FALSE},
        {b1, x, VARIANT_FALSE}, {a1, a2, VARIANT_FALSE}, {u, b1, VARIANT_TRUE}, {Id('B'), b1, VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        VARIANT_BOOL exists = 7;
        ASSERT_EQ(tree->TaskPathExists(c.from, c.to, &exists), S_OK);
        EXPECT_EQ(exists, c.expected) << c.from << " to " << c.to;
    }
    EXPECT_EQ(tree->DependencyLink(b1, a2, dtFinishToStart), E_FAIL) << "closing a cycle through both summaries";
    // S already leads through x to T, which holds U, so a link from U back to S would close a
    // cycle between summaries.
    EXPECT_EQ(tree->DependencyLink(u, s, dtStartToStart), E_FAIL);
    EXPECT_EQ(tree->DependencyLink(a1, a2, dtFinishToStart), S_OK) << "siblings under one summary are not connected";
}

} // namespace

namespace {

// Deleting all tasks must cut off the views a client still holds, just as removing a single link
// does.
TEST_F(DependencyTest, EmptyingTheTreeLeavesHeldViewsNamingNoTask)
{
    ASSERT_EQ(tree->DependencyLink(Id('A'), Id('B'), dtFinishToStart), S_OK);
    CComPtr<ITaskDependency> link = FirstLink(Task('B'), false);
    ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
    // Releases the fixture's own references too, so the view is asked for its task when the test
    // no longer keeps any task alive.
    tasks.clear();
    CComPtr<ITask> pair;
    EXPECT_EQ(link->get_PairTask(&pair), E_FAIL);
}

} // namespace

} // namespace rux::model
