// Filling the project view's rows and keeping them in step with the tree.

#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/RowTexts.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetDrawing.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/tests/CalendarDay.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::taskscope::tests {

namespace {

using FillingTest = SheetFixture;
using rux::test::CalendarDay;
using Names = std::vector<std::wstring>;

// Depend texts name a predecessor by link type and sheet row, so the numbers depend on which tasks
// have rows. With the Hidden branch out, A, B, B1 and C take rows 1 to 4; B1 in row 3 reads FS1
// for A and FF4 for C, and the start-to-start link from Hidden has no row to name and drops out.
TEST_F(FillingTest, FilteredBranchesHaveNoRowsAndTheirLinksNoDependText)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> hidden = AddTask(nullptr, L"Hidden");
    AddTask(hidden, L"Under hidden");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> b1 = AddTask(b, L"B1");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    tree->DependencyLink(IdOf(a), IdOf(b1), dtFinishToStart);
    tree->DependencyLink(IdOf(hidden), IdOf(b1), dtStartToStart);
    tree->DependencyLink(IdOf(c), IdOf(b1), dtFinishToFinish);
    // Only the branch's top task is flagged. "Under hidden" carries no flag of its own and still
    // must get no row, or C would not be row 4.
    hidden->put_Filtered(VARIANT_TRUE);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"A", L"B", L"B1", L"C"}));
    EXPECT_EQ(Cell(L"Depend", 3), L"FS1; FF4");
}

// An event for one task can change the Depend text in another task's row. Neither event here names
// C, whose cell is the one checked: first the new task shifts the row numbers, then the update is
// reported for A, the link's predecessor.
TEST_F(FillingTest, DependTextsFollowRowsMovedByAnInsertAndByANewLink)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    tree->DependencyLink(IdOf(b), IdOf(c), dtFinishToStart);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(Cell(L"Depend", 3), L"FS2");
    CComPtr<ITask> first = AddTask(nullptr, L"First", 0);
    ASSERT_EQ(OnTaskNew(*context, IdOf(first)), S_OK);
    // The new first task pushes B from row 2 to 3 and C from 3 to 4, so the same link now reads
    // FS3, in row 4.
    EXPECT_EQ(Cell(L"Depend", 4), L"FS3");
    tree->DependencyLink(IdOf(a), IdOf(c), dtStartToStart);
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(a), tpDependencies), S_OK);
    // A is in row 2 by now. Its link was made after B's but is listed first, so the text does not
    // follow the order in which the links were made.
    EXPECT_EQ(Cell(L"Depend", 4), L"SS2; FS3");
}

// A group has no assignments of its own here; its text is gathered from its leaves. Birch is
// assigned to both leaves and must appear once, and Alder comes first although it is met only in
// the second leaf.
TEST_F(FillingTest, AGroupShowsTheDistinctResourcesOfItsLeavesSorted)
{
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    CComPtr<IResource> ra, rb;
    resources->Add(CComBSTR(L"Alder"), &ra);
    resources->Add(CComBSTR(L"Birch"), &rb);
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    CComPtr<ITask> first = AddTask(group, L"First");
    CComPtr<ITask> second = AddTask(group, L"Second");
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> unused;
    first->get_Resources(&assigned);
    assigned->Add(rb, &unused);
    // Both pointers are passed again by address as out parameters. They are emptied first, since a
    // CComPtr expects to hold nothing at that point and the reference it still held would be
    // leaked.
    assigned.Release();
    unused.Release();
    second->get_Resources(&assigned);
    assigned->Add(ra, &unused);
    unused.Release();
    assigned->Add(rb, &unused);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(Cell(L"Resources", 1), L"Alder; Birch");
    EXPECT_EQ(Cell(L"Resources", 2), L"Birch");
}

// Every Resources cell against the text a walk over the task's leaves gives, after the fill and after
// leaves two levels down changed their names: the kept names and counts must tell what the walk tells.
TEST_F(FillingTest, ResourcesTextsAreWhatAWalkOverTheLeavesGivesAfterTheFillAndAfterEdits)
{
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    std::vector<CComPtr<IResource>> pool;
    // Two resources share a name, which a text shows once; one name is empty.
    for (const wchar_t* name : {L"Oak", L"Ash", L"Oak", L"Elm", L"", L"Yew"}) {
        CComPtr<IResource> resource;
        ASSERT_EQ(resources->Add(CComBSTR(name), &resource), S_OK);
        pool.push_back(resource);
    }
    // Replaces a task's whole assignment list: the old assignments go first, then one is added per
    // index into the pool. An empty list therefore leaves the task with no resources. The sheet
    // learns nothing of it until OnTaskUpdate is called.
    auto assign = [&](ITask* task, std::vector<std::size_t> picks) {
        CComPtr<ITaskResources> assigned;
        task->get_Resources(&assigned);
        assigned->DeleteAll();
        for (std::size_t pick : picks) {
            CComPtr<ITaskResource> assignment;
            assigned->Add(pool[pick], &assignment);
        }
    };
    CComPtr<ITask> top = AddTask(nullptr, L"Top");
    CComPtr<ITask> sub1 = AddTask(top, L"Sub 1");
    CComPtr<ITask> leaf1 = AddTask(sub1, L"Leaf 1");
    CComPtr<ITask> leaf2 = AddTask(sub1, L"Leaf 2");
    CComPtr<ITask> direct = AddTask(top, L"Direct");
    CComPtr<ITask> sub2 = AddTask(top, L"Sub 2");
    CComPtr<ITask> leaf3 = AddTask(sub2, L"Leaf 3");
    CComPtr<ITask> inner = AddTask(sub2, L"Inner");
    CComPtr<ITask> leaf4 = AddTask(inner, L"Leaf 4");
    CComPtr<ITask> alone = AddTask(nullptr, L"Alone");
    // The picks are pool indices: 0 and 2 are the two resources named Oak, 1 is Ash, 3 Elm, 4 the
    // empty name and 5 Yew. The tasks fill rows 1 to 10 in the order they were added, from Top in
    // row 1 to Alone in row 10.
    assign(leaf1, {0, 1});
    assign(leaf2, {2, 3, 1});
    assign(direct, {4});
    assign(leaf3, {1});
    assign(leaf4, {5, 0});
    assign(alone, {3, 2, 0});
    // Checks all rows, not just the edited leaf's, because an edit has to reach each group above
    // it: one to Leaf 4 in row 9 also concerns Inner, Sub 2 and Top in rows 8, 6 and 1.
    auto expectWalkTexts = [&](const char* when) {
        for (LONG row = 1; row <= context->rows.Count(); ++row)
            EXPECT_EQ(Cell(L"Resources", row), FormatTaskResources(context->rows.TaskAt(row)))
                << when << ", row " << row;
    };
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // Fixed texts anchor the comparison, which alone would also pass if both ways of making the
    // text were wrong alike. Top leaves out Direct's empty name, and Alone, with Elm and both
    // Oaks, shows Oak once.
    EXPECT_EQ(Cell(L"Resources", 1), L"Ash; Elm; Oak; Yew");
    EXPECT_EQ(Cell(L"Resources", 10), L"Elm; Oak");
    expectWalkTexts("after the fill");
    // The edits take names away and bring them back. Emptying Leaf 4 removes Yew from Top, as no
    // other leaf has it, but Oak must stay there because Leaf 1 and Leaf 2 still hold it. Later
    // steps pick one resource twice, or both Oaks, so a name may only go when its last holder
    // does.
    const std::vector<std::pair<ITask*, std::vector<std::size_t>>> edits = {
        {leaf4, {}}, {leaf1, {3, 3, 5, 4}}, {leaf3, {2, 0}}, {leaf4, {1, 1}}, {leaf2, {5}}, {direct, {0, 2}}};
    for (const auto& [leaf, picks] : edits) {
        assign(leaf, picks);
        ASSERT_EQ(OnTaskUpdate(*context, IdOf(leaf), tpResources), S_OK);
        expectWalkTexts("after an edit");
    }
}

// Between the beginning and the end of a transaction, update events leave the cells as they were;
// the end writes the changed rows and the group above them. The checks before OnEndingTransaction
// look for the old texts, those after it for the final ones.
TEST_F(FillingTest, InATransactionChangedRowsAndTheirGroupsAreWrittenOnceAtItsEnd)
{
    CComPtr<IResources> resources;
    control->get_Resources(&resources);
    CComPtr<IResource> crane;
    resources->Add(CComBSTR(L"Crane"), &crane);
    // The crane needs a cost, since assigning it must change the group's cost for the Cost cell to
    // have anything new to show.
    crane->put_Cost(100);
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    CComPtr<ITask> first = AddTask(group, L"First");
    CComPtr<ITask> second = AddTask(group, L"Second");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    const std::wstring before = Cell(L"Cost", 1);
    ASSERT_EQ(OnBeginningTransaction(*context), S_OK);
    for (ITask* leaf : {first.p, second.p}) {
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        leaf->get_Resources(&assigned);
        assigned->Add(crane, &assignment);
        ASSERT_EQ(OnTaskUpdate(*context, IdOf(leaf), tpResources), S_OK);
    }
    // A task renamed twice, and one changed and then deleted, inside the same transaction.
    second->put_Name(CComBSTR(L"Renamed"));
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(second), tpName), S_OK);
    second->put_Name(CComBSTR(L"Second again"));
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(second), tpName), S_OK);
    CComPtr<ITask> gone = AddTask(nullptr, L"Gone");
    ASSERT_EQ(OnTaskNew(*context, IdOf(gone)), S_OK);
    gone->put_Name(CComBSTR(L"Going"));
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(gone), tpName), S_OK);
    // The delete event comes while the task is still in the tree, and the task is removed only
    // afterwards. By the end of the transaction the noted change to "Going" refers to a task that
    // no longer exists, and it must neither fail the call nor bring a row back.
    ASSERT_EQ(OnTaskDelete(*context, IdOf(gone)), S_OK);
    ASSERT_EQ(tree->DeleteTask(IdOf(gone)), S_OK);
    EXPECT_EQ(Cell(L"Resources", 2), L"");
    EXPECT_EQ(Cell(L"Task Name", 3), L"Second");
    EXPECT_EQ(Cell(L"Cost", 1), before);
    EXPECT_EQ(Cell(L"Resources", 1), L"");
    ASSERT_EQ(OnEndingTransaction(*context), S_OK);
    double fixed = 0, variable = 0;
    // Makes sure the tree itself gives the group a cost. Without this, a Cost cell that differs
    // from the earlier text would not show that the sheet took over the right change.
    group->GetCost(&fixed, &variable);
    EXPECT_NE(fixed + variable, 0);
    EXPECT_EQ(Cell(L"Resources", 2), L"Crane");
    EXPECT_EQ(Cell(L"Resources", 3), L"Crane");
    EXPECT_EQ(Cell(L"Task Name", 3), L"Second again");
    EXPECT_NE(Cell(L"Cost", 1), before);
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane");
    EXPECT_EQ(RowNames(), (Names{L"Group", L"First", L"Second again"}));
}

// Whether a task is drawn as a group depends on its having shown subtasks, so the parent's row has
// to be rewritten when a child's event arrives. A group's percent cell is empty, but the task
// keeps its value of 40, which is why "40%" can return without being set again.
TEST_F(FillingTest, FirstAndLastSubtaskTurnTheParentsFontAndPercentCell)
{
    CComPtr<ITask> parent = AddTask(nullptr, L"Parent");
    parent->put_PercentComplete(40);
    AddTask(nullptr, L"After");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(Cell(L"Percent Done", 1), L"40%");

    CComPtr<ITask> child = AddTask(parent, L"Child");
    ASSERT_EQ(OnTaskNew(*context, IdOf(child)), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"Parent", L"Child", L"After"}));
    EXPECT_EQ(Cell(L"Percent Done", 1), L"");
    // The font getters answer for the sheet's current cell, so row and column must be set before
    // each reading.
    context->sheet->put_Row(1);
    context->sheet->put_Col(1);
    VARIANT_BOOL bold = VARIANT_FALSE;
    context->sheet->get_FontBold(&bold);
    EXPECT_EQ(bold, VARIANT_TRUE);

    // The last shown subtask goes: the parent is a plain task again, with its percent shown.
    ASSERT_EQ(OnTaskDelete(*context, IdOf(child)), S_OK);
    tree->DeleteTask(IdOf(child));
    EXPECT_EQ(RowNames(), (Names{L"Parent", L"After"}));
    context->sheet->put_Row(1);
    context->sheet->put_Col(1);
    // The variable still holds VARIANT_TRUE from the first reading, so a call that failed to set
    // it would not pass the next check.
    context->sheet->get_FontBold(&bold);
    EXPECT_EQ(bold, VARIANT_FALSE);
    EXPECT_EQ(Cell(L"Percent Done", 1), L"40%");
}

TEST_F(FillingTest, AFullFillGivesEveryCellOfARowItsFontAlsoWhereAGroupBecameAPlainTask)
{
    // A group font that differs from the plain one in name, size, weight and both colours, so that
    // any part left behind in a cell shows up in the comparison.
    document->groupFont = FontDouble{L"Serif", 12, true, 0xEEEEEE, 0x0000FF};
    AddTask(nullptr, L"Plain");
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    CComPtr<ITask> child = AddTask(group, L"Child");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // The font of every cell of rows 1 to 3: name, size, bold, back and fore colour.
    auto fonts = [&] {
        std::vector<std::wstring> rows;
        for (LONG row = 1; row <= 3; ++row) {
            std::wstring text;
            // All 16 columns are read, since a font applied to just some of a row's cells would be
            // missed by looking at the first one.
            for (LONG col = 1; col <= 16; ++col) {
                context->sheet->put_Col(col);
                context->sheet->put_Row(row);
                CComBSTR name;
                float size = 0;
                VARIANT_BOOL bold = VARIANT_FALSE;
                OLE_COLOR back = 0, fore = 0;
                context->sheet->get_FontName(&name);
                context->sheet->get_FontSize(&size);
                context->sheet->get_FontBold(&bold);
                context->sheet->get_BackColor(&back);
                context->sheet->get_ForeColor(&fore);
                text += std::wstring(name.m_str ? name.m_str : L"") + L" " + std::to_wstring(int(size)) +
                        (bold ? L" bold " : L" ") + std::to_wstring(back) + L" " + std::to_wstring(fore) + L";";
            }
            rows.push_back(text);
        }
        return rows;
    };
    auto repeated = [](const std::wstring& cell) {
        std::wstring row;
        for (int col = 1; col <= 16; ++col)
            row += cell;
        return row;
    };
    // One cell's part of the row text, here "Serif 12 bold 15658734 255;". The colours are written
    // as decimal numbers, as the reading above writes them.
    const std::wstring groupCell = L"Serif 12 bold " + std::to_wstring(0xEEEEEE) + L" " + std::to_wstring(0xFF) + L";";
    const std::wstring plainCell = L"Sans 9 " + std::to_wstring(0xFFFFFF) + L" 0;";
    EXPECT_EQ(fonts(), (Names{repeated(plainCell), repeated(groupCell), repeated(plainCell)}));
    // The group loses its child to the top level and the sheet is filled again: its row is plain
    // in every cell, though the first row of the sheet had the plain font already.
    ASSERT_EQ(tree->MoveTask(IdOf(child), 0, 2), S_OK);
    // Filled directly, with no move event, so the result is the work of the full fill alone.
    FillSheet(*context);
    EXPECT_EQ(RowNames(), (Names{L"Plain", L"Group", L"Child"}));
    EXPECT_EQ(fonts(), (Names{repeated(plainCell), repeated(plainCell), repeated(plainCell)}));
}

// Collapsing differs from filtering: the children of a collapsed parent keep their rows, which are
// only hidden. The new child is therefore listed in RowNames, and its row 3 must be hidden like
// its sibling's.
TEST_F(FillingTest, ANewTaskUnderACollapsedParentIsHidden)
{
    CComPtr<ITask> parent = AddTask(nullptr, L"Parent");
    AddTask(parent, L"Old child");
    parent->put_Collapsed(VARIANT_TRUE);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_TRUE(Hidden(2));
    CComPtr<ITask> child = AddTask(parent, L"New child");
    ASSERT_EQ(OnTaskNew(*context, IdOf(child)), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"Parent", L"Old child", L"New child"}));
    EXPECT_TRUE(Hidden(3));
    LONG active = 0;
    context->sheet->get_ActiveRow(&active);
    // The active row is the visible parent's, not the hidden row just inserted.
    EXPECT_EQ(active, 1);
}

// A change of the document's date format, once the parameters are applied, shows every row's dates in the
// new format at once: groups and plain tasks, rows never edited included.
TEST_F(FillingTest, AppliedParametersShowEveryDateInTheDocumentsDateFormat)
{
    CComPtr<ITask> group = AddTask(nullptr, L"Group");
    CComPtr<ITask> first = AddTask(group, L"First");
    CComPtr<ITask> second = AddTask(group, L"Second");
    ASSERT_EQ(first->put_StartDate(CalendarDay(2026, 3, 3)), S_OK);
    ASSERT_EQ(second->put_StartDate(CalendarDay(2026, 3, 16)), S_OK);
    document->dateFormat = 2;
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // Starts with formats other than the one the sheet was opened with and ends with that one, so
    // each round has to rewrite the cells. Only OnParametersChanged is called in between, with no
    // refill and no task event.
    for (const LONG format : {1L, 3L, 99L, 2L}) {
        document->dateFormat = format;
        ASSERT_EQ(OnParametersChanged(*context), S_OK);
        for (LONG row = 1; row <= 3; ++row) {
            ITask* task = context->rows.TaskAt(row);
            DATE start = 0;
            DATE end = 0;
            task->get_StartDate(&start);
            task->get_EndDate(&end);
            // The expected text comes from the task's own dates, so the group in row 1 is checked
            // against the dates it reports for itself.
            EXPECT_EQ(Cell(L"Start Date", row), std::wstring(FormatDateAs(format, start).m_str))
                << format << " " << row;
            EXPECT_EQ(Cell(L"End Date", row), std::wstring(FormatDateAs(format, end).m_str)) << format << " " << row;
        }
    }
}

// The filter flags change without an event of their own. The move event for A, which has not
// moved, refills the whole sheet, and rows 2 and 3 from the first fill must come out empty.
TEST_F(FillingTest, ARefillWithFewerRowsLeavesNoStaleRows)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    b->put_Filtered(VARIANT_TRUE);
    c->put_Filtered(VARIANT_TRUE);
    ASSERT_EQ(OnTaskMove(*context, IdOf(a)), S_OK);
    EXPECT_EQ(RowNames(), Names{L"A"});
    EXPECT_EQ(Cell(L"Task Name", 2), L"");
    EXPECT_EQ(Cell(L"Task Name", 3), L"");
}

// A full fill writes no empty texts into rows an earlier fill wrote: those rows are emptied first, so a
// link or user field taken from a task since then shows empty, on its own row and on rows moved down.
TEST_F(FillingTest, ARefillEmptiesTheTextsTasksNoLongerHave)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    ASSERT_EQ(a->CreateLink(CComBSTR(L"A page"), CComBSTR(L"https://example.org/a"), CComBSTR(L"")), S_OK);
    // User properties count from 0 and the columns from 1: index 0 is shown in User1 and index 3
    // in User4.
    ASSERT_EQ(a->put_UserProperty(0, CComBSTR(L"first")), S_OK);
    ASSERT_EQ(a->put_UserProperty(3, CComBSTR(L"fourth")), S_OK);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    ASSERT_EQ(Cell(L"Link", 1), L"https://example.org/a");
    ASSERT_EQ(Cell(L"User1", 1), L"first");
    ASSERT_EQ(Cell(L"User4", 1), L"fourth");

    ASSERT_EQ(a->DeleteLink(), S_OK);
    ASSERT_EQ(a->put_UserProperty(0, CComBSTR(L"")), S_OK);
    ASSERT_EQ(OnTaskMove(*context, IdOf(a)), S_OK);
    EXPECT_EQ(Cell(L"Link", 1), L"");
    EXPECT_EQ(Cell(L"User1", 1), L"");
    EXPECT_EQ(Cell(L"User4", 1), L"fourth");

    // A new first task moves A down: its old row holds only what the new task has.
    CComPtr<ITask> first = AddTask(nullptr, L"First", 0);
    // Reported as a move, not as a new task, to get a full refill and not the insertion of a
    // single row. Row 1 held A's "fourth" until now and First has no such text, so a cell that was
    // merely skipped would still show it.
    ASSERT_EQ(OnTaskMove(*context, IdOf(first)), S_OK);
    ASSERT_EQ(RowNames(), (Names{L"First", L"A", L"B"}));
    EXPECT_EQ(Cell(L"User4", 1), L"");
    EXPECT_EQ(Cell(L"User4", 2), L"fourth");
}

// A sheet holds a few hundred rows when it is made: a project with more tasks
// grows it, for the fill and for tasks added later, the blank row included.
TEST_F(FillingTest, TheSheetGrowsToHoldEveryRowAndTheBlankRow)
{
    // Eight names but only seven tasks at first; T7 is added after the sheet has been cut to five
    // rows.
    Names names;
    for (int at = 0; at < 8; ++at)
        names.push_back(L"T" + std::to_wstring(at));
    for (int at = 0; at < 7; ++at)
        AddTask(nullptr, names[static_cast<std::size_t>(at)].c_str());
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    // A sheet holding fewer rows than the project, filled again.
    ASSERT_EQ(context->sheet->put_MaxRows(5), S_OK);
    ASSERT_EQ(OnTaskMove(*context, IdOf(AddTask(nullptr, L"T7"))), S_OK);
    EXPECT_EQ(RowNames(), names);
    EXPECT_EQ(Cell(L"Task Name", 8), L"T7");
    LONG held = 0;
    context->sheet->get_MaxRows(&held);
    // Eight tasks and the blank row. The later check after twelve tasks asks for at least 13,
    // leaving room for a sheet that grows by more than one row at a time.
    EXPECT_EQ(held, 9);
    for (int at = 8; at < 12; ++at) {
        names.push_back(L"T" + std::to_wstring(at));
        ASSERT_EQ(OnTaskNew(*context, IdOf(AddTask(nullptr, names.back().c_str()))), S_OK);
    }
    EXPECT_EQ(RowNames(), names);
    EXPECT_EQ(Cell(L"Task Name", 12), L"T11");
    context->sheet->get_MaxRows(&held);
    EXPECT_GE(held, 13);
}

// The update names B alone, yet its whole branch must come and go with it, at its place in the
// tree between A and C and not at the end.
TEST_F(FillingTest, ATaskShownAgainComesWithItsSubtree)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    AddTask(b, L"B1");
    CComPtr<ITask> b2 = AddTask(b, L"B2");
    AddTask(b2, L"B2a");
    AddTask(nullptr, L"C");
    b->put_Filtered(VARIANT_TRUE);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"A", L"C"}));
    b->put_Filtered(VARIANT_FALSE);
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(b), tpFiltered), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"A", L"B", L"B1", L"B2", L"B2a", L"C"}));
    // IndexOf counts from 0 while sheet rows count from 1: B2 is in row 4 and has index 3.
    EXPECT_EQ(IndexOf(context->rows, b2), 3);
    b->put_Filtered(VARIANT_TRUE);
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(b), tpFiltered), S_OK);
    EXPECT_EQ(RowNames(), (Names{L"A", L"C"}));
}

TEST_F(FillingTest, InkPicturesFollowTheirTasksAcrossInsertedRows)
{
    int rendered = 0;
    // Stands in for the ink layer, so the test needs no real ink and can count the renderings. A
    // bitmap compatible with a fresh memory DC is monochrome; it was never selected into that DC,
    // so it outlives it.
    context->inkNames.SetRenderer([&](HWND, const std::wstring&) {
        ++rendered;
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, 30, 20);
        DeleteDC(memory);
        return bitmap;
    });
    AddTask(nullptr, L"Plain");
    CComPtr<ITask> ink = AddTask(nullptr, L"Ink");
    ink->put_TabletData(CComBSTR(L"AAAA"));
    ink->put_BitmappedTask(VARIANT_TRUE);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    EXPECT_EQ(TypeOf(L"Task Name", 2), CellTypeOwnerDrawn);
    EXPECT_EQ(rendered, 1);
    CComPtr<ITask> first = AddTask(nullptr, L"First", 0);
    ASSERT_EQ(OnTaskNew(*context, IdOf(first)), S_OK);
    EXPECT_EQ(IndexOf(context->rows, ink), 2);
    // Pictures are looked up by task, not by row, so the insertion must neither lose the ink
    // task's picture nor give it to the new task.
    EXPECT_NE(context->inkNames.Find(ink), nullptr);
    EXPECT_EQ(context->inkNames.Find(first), nullptr);

    // Drawn in the ink task's new row, 15 pixels right of the cell at 96 dpi.
    TestImage image(80, 40);
    const LONG nameCol = ColumnOf(context->sheet, L"Task Name");
    // 1200 by 600 twips are 80 by 40 pixels at 15 twips each, the size of the image. Pixel 10 lies
    // left of the 15-pixel offset and stays blank, while pixel 20 falls inside the picture.
    ASSERT_EQ(DrawSheetItem(*context, nameCol, 3, image.Dc(), 0, 0, 1200, 600), S_OK);
    EXPECT_FALSE(image.Black(10, 5));
    EXPECT_TRUE(image.Black(20, 5));
    image.Clear();
    // Row 2 was the ink task's before the insertion and is Plain's now. Drawing it still succeeds
    // but must leave no ink.
    ASSERT_EQ(DrawSheetItem(*context, nameCol, 2, image.Dc(), 0, 0, 1200, 600), S_OK);
    EXPECT_FALSE(image.Black(20, 5));
}

// In the sortable view the new and update events succeed without touching the rows. B has no row
// when its rename arrives, which must not be an error. FillSheet reads the tree afresh, so B then
// appears under its latest name.
TEST_F(FillingTest, TheSortableViewFreezesRowsUntilTheNextFill)
{
    document->sortable = true;
    AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    ASSERT_EQ(OnTaskNew(*context, IdOf(b)), S_OK);
    b->put_Name(CComBSTR(L"Renamed"));
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(b), tpName), S_OK);
    EXPECT_EQ(RowNames(), Names{L"A"});
    FillSheet(*context);
    EXPECT_EQ(RowNames(), (Names{L"A", L"Renamed"}));
}

} // namespace

} // namespace rux::taskscope::tests
