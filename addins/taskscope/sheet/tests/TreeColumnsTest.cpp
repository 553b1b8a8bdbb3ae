// The tree columns: glyph texts, their drawing, the collapse click, and the
// rows laid out one change at a time against a full pass.

#include "addins/taskscope/tree/TreeColumns.h"
#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetBinding.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetDrawing.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/sheet/tests/ControlEventRelay.h"
#include "addins/taskscope/sheet/tests/SheetFixture.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "addins/taskscope/tree/TreeGlyphs.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::taskscope::tests {

namespace {

class TreeTest : public SheetFixture {
protected:
    // The glyph texts of rows 1 to n + 1, one text per row: the tree columns joined by "|".
    std::vector<std::wstring> Glyphs()
    {
        LONG headerCols = 1;
        context->sheet->get_RowHeaderCols(&headerCols);
        std::vector<std::wstring> rows;
        for (LONG row = 1; row <= context->rows.Count() + 1; ++row) {
            std::wstring text;
            for (LONG col = -999; col <= headerCols - 1001; ++col)
                text += (col == -999 ? L"" : L"|") + Cell(col, row);
            rows.push_back(Hidden(row) ? L"hidden" : text);
        }
        return rows;
    }
    // The texts of every task row's sixteen columns, one line a row, and the types of the Name cells.
    std::vector<std::wstring> CellTexts()
    {
        std::vector<std::wstring> rows;
        for (LONG row = 1; row <= context->rows.Count() + 1; ++row) {
            std::wstring text;
            for (LONG col = 1; col <= 16; ++col)
                text += Cell(col, row) + L"|";
            rows.push_back(text + std::to_wstring(TypeOf(L"Task Name", row)));
        }
        return rows;
    }
    // A resource paid 100 by the day, whose tasks' costs follow their durations.
    CComPtr<IResource> DailyResource()
    {
        CComPtr<IResources> resources;
        control->get_Resources(&resources);
        CComPtr<IResource> resource;
        EXPECT_EQ(resources->Add(CComBSTR(L"Crane"), &resource), S_OK);
        resource->put_Cost(100);
        resource->put_Unit(CComBSTR(L"daily"));
        return resource;
    }
    static void Assign(ITask* task, IResource* resource)
    {
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        task->get_Resources(&assigned);
        EXPECT_EQ(assigned->Add(resource, &assignment), S_OK);
    }
};

using Rows = std::vector<std::wstring>;

TEST_F(TreeTest, GlyphTextsOfASmallTree)
{
    AddTask(nullptr, L"Top leaf");
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    AddTask(a1, L"A1x");
    AddTask(a, L"A2");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    LONG headerCols = 0;
    context->sheet->get_RowHeaderCols(&headerCols);
    EXPECT_EQ(headerCols, 4);
    EXPECT_EQ(Cell(-999, 0), L"1");
    EXPECT_EQ(Glyphs(), (Rows{
                            L"||",
                            L"minus||",
                            L"across_line|minus|",
                            L"across_line|end_line|dot",
                            L"end_line|dot|",
                            L"||",
                        }));
    a1->put_Collapsed(VARIANT_TRUE);
    ASSERT_EQ(OnTaskUpdate(*context, IdOf(a1), tpCollapsed), S_OK);
    EXPECT_EQ(Glyphs(), (Rows{L"||", L"minus||", L"across_line|plus|", L"hidden", L"end_line|dot|", L"||"}));
}

TEST_F(TreeTest, TopLevelOnlyHasNoTreeColumnsUntilAChildArrives)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    LONG headerCols = 0;
    context->sheet->get_RowHeaderCols(&headerCols);
    EXPECT_EQ(headerCols, 1);
    CComPtr<ITask> child = AddTask(a, L"Child");
    ASSERT_EQ(OnTaskNew(*context, IdOf(child)), S_OK);
    context->sheet->get_RowHeaderCols(&headerCols);
    EXPECT_EQ(headerCols, 3);
    double width = 0;
    context->sheet->get_ColWidth(-998, &width);
    EXPECT_DOUBLE_EQ(width, 2.59);
    EXPECT_EQ(Cell(-998, 0), L"2");
    EXPECT_EQ(Glyphs(), (Rows{L"minus|", L"end_line|dot", L"|"}));
}

TEST_F(TreeTest, AClickTogglesOnlyInTheTasksOwnLevelColumn)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    AddTask(a1, L"A1x");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    const TreeView view = context->Tree();
    struct Case {
        LONG col, row;
        bool toggles;
    };
    const Case cases[] = {{-999, 2, false}, {-1000, 2, false}, {-997, 2, false}, {-998, 0, false}, {-998, 2, true}};
    for (const Case& click : cases) {
        VARIANT_BOOL before = VARIANT_FALSE, after = VARIANT_FALSE;
        a1->get_Collapsed(&before);
        ASSERT_EQ(ClickTreeCell(view, click.col, click.row), S_OK);
        a1->get_Collapsed(&after);
        EXPECT_EQ(before != after, click.toggles) << click.col << "," << click.row;
    }
}

TEST_F(TreeTest, GlyphsAreDrawnWhereTheGeometrySaysAt96Dpi)
{
    TestImage image(20, 20);
    auto black = [&](int x, int y) { return image.Black(x, y); };
    auto draw = [&](const wchar_t* glyph) {
        image.Clear();
        // A cell of 20 x 20 pixels: 300 twips at 96 dpi; centre (10, 10).
        DrawTreeGlyph(image.Dc(), glyph, 0, 0, 300, 300);
    };
    draw(L"plus");
    EXPECT_TRUE(black(5, 5) && black(15, 15) && black(5, 15) && black(15, 5));
    EXPECT_TRUE(black(7, 10) && black(13, 10) && black(10, 7) && black(10, 13));
    EXPECT_FALSE(black(10, 17));
    draw(L"minus");
    EXPECT_TRUE(black(13, 10) && !black(10, 7) && black(10, 17) && black(10, 19));
    draw(L"end_line");
    EXPECT_TRUE(black(10, 0) && black(10, 18) && black(18, 18) && !black(10, 19) && !black(19, 18));
    draw(L"across_line");
    EXPECT_TRUE(black(10, 0) && black(10, 19) && !black(11, 10));
    draw(L"dot");
    EXPECT_TRUE(black(9, 9) && !black(13, 13) && !black(6, 6));
    draw(L"unknown");
    EXPECT_FALSE(black(10, 10));
}

TEST_F(TreeTest, RowsKeptInStepMatchAFullFillAfterASeriesOfEdits)
{
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    CComPtr<ITask> a1x = AddTask(a1, L"A1x");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    auto added = [&](ITask* parent, const wchar_t* name, LONG index) {
        CComPtr<ITask> task = AddTask(parent, name, index);
        EXPECT_EQ(OnTaskNew(*context, IdOf(task)), S_OK);
        return task;
    };
    CComPtr<ITask> b1 = added(b, L"B1", -1);
    CComPtr<ITask> a1y = added(a1, L"A1y", 0);
    CComPtr<ITask> deep = added(b1, L"Deep", -1);
    added(nullptr, L"Z", -1);
    a1->put_Collapsed(VARIANT_TRUE);
    OnTaskUpdate(*context, IdOf(a1), tpCollapsed);
    added(a1, L"A1z", -1);
    OnTaskDelete(*context, IdOf(deep));
    tree->DeleteTask(IdOf(deep));
    b->put_Filtered(VARIANT_TRUE);
    OnTaskUpdate(*context, IdOf(b), tpFiltered);
    b->put_Filtered(VARIANT_FALSE);
    OnTaskUpdate(*context, IdOf(b), tpFiltered);
    a1->put_Collapsed(VARIANT_FALSE);
    OnTaskUpdate(*context, IdOf(a1), tpCollapsed);
    // A new task under an expanded parent whose own row a collapsed ancestor hides.
    a->put_Collapsed(VARIANT_TRUE);
    OnTaskUpdate(*context, IdOf(a), tpCollapsed);
    added(a1, L"A1w", -1);
    // Inside a host transaction: renames, a link and a date change whose rows are written at its end.
    OnBeginningTransaction(*context);
    a1->put_Name(CComBSTR(L"A1 renamed"));
    OnTaskUpdate(*context, IdOf(a1), tpName);
    tree->DependencyLink(IdOf(a1), IdOf(b1), dtFinishToStart);
    OnTaskUpdate(*context, IdOf(b1), tpDependencies);
    DATE start = 0;
    b1->get_StartDate(&start);
    b1->put_StartDate(start + 3);
    OnTaskUpdate(*context, IdOf(b1), tpStartDate | tpEndDate | tpDuration);
    OnTaskUpdate(*context, IdOf(b), tpStartDate | tpEndDate | tpDuration);
    a1->put_Name(CComBSTR(L"A1"));
    OnTaskUpdate(*context, IdOf(a1), tpName);
    OnEndingTransaction(*context);
    {
        // Typed into a cell, the control's events passed on as the main program does: the new duration
        // pushes a chain of successors, whose rows are written once its transaction ends.
        ControlEventRelay relay(control, *context);
        ASSERT_TRUE(relay.Connected());
        ASSERT_EQ(tree->DependencyLink(IdOf(a1y), IdOf(a1x), dtFinishToStart), S_OK);
        ASSERT_EQ(tree->DependencyLink(IdOf(a1x), IdOf(b1), dtFinishToStart), S_OK);
        const LONG last = context->rows.RowOf(b1);
        const std::wstring pushed = Cell(L"Start Date", last);
        const LONG row = context->rows.RowOf(a1y);
        const LONG col = ColumnOf(context->sheet, L"Duration");
        context->sheet->put_Col(col);
        context->sheet->put_Row(row);
        context->sheet->put_Text(CComBSTR(L"20"));
        EditState edit;
        ASSERT_EQ(OnEditMode(*context, edit, col, row, 0, true), S_OK);
        EXPECT_NE(Cell(L"Start Date", last), pushed);
        EXPECT_EQ(context->transactionDepth, 0);
    }

    const Rows names = RowNames();
    const Rows glyphs = Glyphs();
    const Rows cells = CellTexts();
    FillSheet(*context);
    EXPECT_EQ(RowNames(), names);
    EXPECT_EQ(Glyphs(), glyphs);
    EXPECT_EQ(CellTexts(), cells);
    EXPECT_EQ(names, (Rows{L"A", L"A1", L"A1y", L"A1x", L"A1z", L"A1w", L"B", L"B1", L"Z"}));
    EXPECT_TRUE(Hidden(6));
}

TEST_F(TreeTest, GroupDurationsWrittenAtATransactionsEndAreEditCellsAsAFullFillMakesThem)
{
    // Two groups whose spans grow inside a host transaction; the Duration cell of one is the active cell,
    // made a list for the moment as input from a list makes it.
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> b1 = AddTask(b, L"B1");
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    const LONG durationCol = ColumnOf(context->sheet, L"Duration");
    const LONG listRow = context->rows.RowOf(a);
    ASSERT_EQ(context->sheet->SetActiveCell(durationCol, listRow), S_OK);
    context->sheet->put_Col(durationCol);
    context->sheet->put_Row(listRow);
    ASSERT_EQ(context->sheet->put_CellType(CellTypeComboBox), S_OK);
    const std::wstring before[] = {Cell(L"Duration", listRow), Cell(L"Duration", context->rows.RowOf(b))};

    OnBeginningTransaction(*context);
    for (ITask* leaf : {a1.p, b1.p}) {
        leaf->put_Duration(9);
        OnTaskUpdate(*context, IdOf(leaf), tpEndDate | tpDuration);
    }
    for (ITask* group : {a.p, b.p})
        OnTaskUpdate(*context, IdOf(group), tpEndDate | tpDuration);
    OnEndingTransaction(*context);

    for (ITask* group : {a.p, b.p}) {
        const LONG row = context->rows.RowOf(group);
        EXPECT_NE(Cell(L"Duration", row), before[group == a.p ? 0 : 1]) << row;
        EXPECT_EQ(TypeOf(L"Duration", row), CellTypeEdit) << row;
    }
    const Rows cells = CellTexts();
    FillSheet(*context);
    EXPECT_EQ(CellTexts(), cells);
}

TEST_F(TreeTest, AChainShiftedInAHostTransactionShowsTheDatesAndCostsOfAFullFillInEveryDateFormat)
{
    // A chain of more leaves than a flush keeps recent date texts for, through two groups (one nested), so
    // that kept texts are written over many times; half-day shifts give dates with a time of day as well.
    // The leaves are paid by the day, and the nested group's first leaf lasts a day longer with the shift:
    // the leaves' costs, the nested group's and then its parent's change in the same flush. The chain starts
    // on a fixed Monday: from some days a shift ends the chain later on the same day, whose date shows as
    // before.
    CComPtr<IResource> crane = DailyResource();
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a2 = AddTask(a, L"A2");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    std::vector<CComPtr<ITask>> chain;
    for (int at = 0; at < 12; ++at) {
        chain.push_back(AddTask(at < 4 ? a.p : at < 7 ? a2.p : b.p, (L"L" + std::to_wstring(at)).c_str()));
        chain.back()->put_Duration(1 + at % 3);
        Assign(chain.back(), crane);
        if (at > 0) {
            ASSERT_EQ(tree->DependencyLink(IdOf(chain[at - 1]), IdOf(chain[at]), dtFinishToStart), S_OK);
        }
    }
    const DATE monday = 46391; // 2027-01-04
    ASSERT_EQ(chain.front()->put_StartDate(monday), S_OK);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    ControlEventRelay relay(control, *context);
    ASSERT_TRUE(relay.Connected());
    const struct {
        LONG format;
        double days;
    } cases[] = {{1, 3}, {2, 0.5}, {3, 9.5}, {99, 2}, {1, -7.5}};
    for (const auto& shift : cases) {
        SCOPED_TRACE(testing::Message() << "format " << shift.format << ", shifted by " << shift.days);
        document->dateFormat = shift.format;
        FillSheet(*context);
        const std::wstring before = Cell(L"End Date", context->rows.RowOf(chain.back()));
        const std::wstring groupCost = Cell(L"Cost", context->rows.RowOf(a));
        ASSERT_EQ(control->BeginTransaction(CComBSTR(L"ucModifyTask")), S_OK);
        DATE start = 0;
        chain.front()->get_StartDate(&start);
        ASSERT_EQ(chain.front()->put_StartDate(start + shift.days), S_OK);
        double duration = 0;
        chain[4]->get_Duration(&duration);
        ASSERT_EQ(chain[4]->put_Duration(duration + 1), S_OK);
        ASSERT_EQ(control->EndTransaction(), S_OK);
        EXPECT_NE(Cell(L"End Date", context->rows.RowOf(chain.back())), before);
        EXPECT_NE(Cell(L"Cost", context->rows.RowOf(a)), groupCost);
        const Rows cells = CellTexts();
        FillSheet(*context);
        EXPECT_EQ(CellTexts(), cells);
    }
}

TEST_F(TreeTest, GroupCostsWrittenAtATransactionsEndFollowTheParentsOfTheRowsWritten)
{
    // Leaves paid by the day whose durations change inside a host transaction; a longer leaf in every group
    // keeps the groups' spans, so that the groups change only through their costs: each changed leaf queues
    // the groups above it. Rows written one after the other may have the same parent with a deeper row
    // between them (A1, A3 around A2's leaves), or a parent each with a less deep row between them (A3, then
    // B1 under B), or stand far apart (Z1 under Z, after many rows of C).
    CComPtr<IResource> crane = DailyResource();
    auto leaf = [&](ITask* parent, const wchar_t* name) {
        CComPtr<ITask> task = AddTask(parent, name);
        Assign(task, crane);
        return task;
    };
    auto longest = [&](ITask* parent) { EXPECT_EQ(leaf(parent, L"long")->put_Duration(20), S_OK); };
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    longest(a);
    CComPtr<ITask> a1 = leaf(a, L"A1");
    CComPtr<ITask> a2 = AddTask(a, L"A2");
    longest(a2);
    CComPtr<ITask> a21 = leaf(a2, L"A21");
    CComPtr<ITask> a3 = leaf(a, L"A3");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    longest(b);
    CComPtr<ITask> b1 = leaf(b, L"B1");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    for (int at = 0; at < 40; ++at)
        leaf(c, (L"C" + std::to_wstring(at)).c_str());
    CComPtr<ITask> z = AddTask(nullptr, L"Z");
    longest(z);
    CComPtr<ITask> z1 = leaf(z, L"Z1");
    ASSERT_EQ(OnFileOpen(*context), S_OK);

    const std::vector<std::vector<ITask*>> cases = {{a1, a3}, {a3, b1}, {a1, b1, z1}, {a21, a3, z1}};
    for (const auto& changed : cases) {
        SCOPED_TRACE(testing::Message() << changed.size() << " leaves, the first row "
                                        << context->rows.RowOf(changed[0]));
        std::vector<std::wstring> before;
        for (ITask* task : {a.p, a2.p, b.p, z.p})
            before.push_back(Cell(L"Cost", context->rows.RowOf(task)));
        OnBeginningTransaction(*context);
        for (ITask* task : changed) {
            double duration = 0;
            task->get_Duration(&duration);
            ASSERT_EQ(task->put_Duration(duration + 1), S_OK);
            OnTaskUpdate(*context, IdOf(task), tpEndDate | tpDuration);
        }
        OnEndingTransaction(*context);
        for (ITask* task : changed) {
            CComPtr<ITask> parent;
            task->get_ParentTask(&parent);
            const std::size_t at = parent == a ? 0 : parent == a2 ? 1 : parent == b ? 2 : 3;
            EXPECT_NE(Cell(L"Cost", context->rows.RowOf(parent)), before[at]) << at;
        }
        const Rows cells = CellTexts();
        FillSheet(*context);
        EXPECT_EQ(CellTexts(), cells);
    }
}

TEST_F(TreeTest, DependTextsKeptInStepMatchAFullFillAsRowsComeAndGo)
{
    // A chain through two groups, and a link from the last row back up to the first leaf: rows that move
    // above and below a link both count.
    CComPtr<ITask> a = AddTask(nullptr, L"A");
    CComPtr<ITask> a1 = AddTask(a, L"A1");
    CComPtr<ITask> a2 = AddTask(a, L"A2");
    CComPtr<ITask> b = AddTask(nullptr, L"B");
    CComPtr<ITask> b1 = AddTask(b, L"B1");
    CComPtr<ITask> b2 = AddTask(b, L"B2");
    CComPtr<ITask> c = AddTask(nullptr, L"C");
    ASSERT_EQ(tree->DependencyLink(IdOf(a1), IdOf(a2), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(IdOf(a2), IdOf(b1), dtFinishToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(IdOf(b1), IdOf(b2), dtStartToStart), S_OK);
    ASSERT_EQ(tree->DependencyLink(IdOf(c), IdOf(a1), dtFinishToFinish), S_OK);
    ASSERT_EQ(OnFileOpen(*context), S_OK);
    auto added = [&](ITask* parent, const wchar_t* name, LONG index) {
        CComPtr<ITask> task = AddTask(parent, name, index);
        EXPECT_EQ(OnTaskNew(*context, IdOf(task)), S_OK);
        return task;
    };
    auto filtered = [&](ITask* task, bool hide) {
        task->put_Filtered(hide ? VARIANT_TRUE : VARIANT_FALSE);
        EXPECT_EQ(OnTaskUpdate(*context, IdOf(task), tpFiltered), S_OK);
    };
    auto depend = [&](ITask* task) { return Cell(L"Depend", context->rows.RowOf(task)); };
    auto row = [&](ITask* task) { return std::to_wstring(context->rows.RowOf(task)); };

    added(a, L"A0", 0);
    added(b, L"B0", 1);
    EXPECT_EQ(depend(b2), L"SS" + row(b1));
    EXPECT_EQ(depend(a1), L"FF" + row(c));
    // A group leaves with its subtree and comes back with it; a linked task's own row goes.
    filtered(b, true);
    filtered(a2, true);
    filtered(b, false);
    EXPECT_EQ(depend(b1), L"");
    filtered(a2, false);
    EXPECT_EQ(depend(b1), L"FS" + row(a2));
    ASSERT_EQ(OnTaskDelete(*context, IdOf(a2)), S_OK);
    ASSERT_EQ(tree->DeleteTask(IdOf(a2)), S_OK);
    // The group's dates shrink with it, which the model tells as a change of the group.
    OnTaskUpdate(*context, IdOf(a), tpStartDate | tpEndDate | tpDuration);
    added(nullptr, L"Z", 0);
    EXPECT_EQ(depend(b2), L"SS" + row(b1));

    const Rows cells = CellTexts();
    FillSheet(*context);
    EXPECT_EQ(CellTexts(), cells);
}

} // namespace

} // namespace rux::taskscope::tests
