// What edits leave in the rows, with the control's events reaching the view as
// the main program passes them on: the same sheet a full refill writes.

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/SheetKeys.h"
#include "addins/taskscope/edit/tests/EditFixture.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/sheet/tests/ControlEventRelay.h"

#include <cwchar>
#include <memory>

namespace rux::taskscope::tests {

namespace {

class EditRefreshTest : public EditFixture {
protected:
    // Two groups, one with two subgroups, and a finish-to-start chain through the leaves, so that
    // a duration moves every later leaf and the ends of the groups over them.
    void SetUp() override
    {
        EditFixture::SetUp();
        crane = AddResource(L"Crane");
        drill = AddResource(L"Drill");
        crane->put_Cost(100);
        drill->put_Cost(40);
        CComPtr<ITask> first = AddTask(nullptr, L"First");
        CComPtr<ITask> upper = AddTask(first, L"Upper");
        CComPtr<ITask> lower = AddTask(first, L"Lower");
        CComPtr<ITask> second = AddTask(nullptr, L"Second");
        for (ITask* parent : {upper.p, upper.p, upper.p, lower.p, lower.p, second.p, second.p})
            leaves.push_back(AddTask(parent, (L"Leaf " + std::to_wstring(leaves.size() + 1)).c_str()));
        for (std::size_t at = 0; at < leaves.size(); ++at) {
            Assign(leaves[at], at % 2 == 0 ? crane : drill);
            if (at > 0)
                tree->DependencyLink(IdOf(leaves[at - 1]), IdOf(leaves[at]), dtFinishToStart);
        }
        Bind();
        relay = std::make_unique<ControlEventRelay>(control.p, *context);
        ASSERT_TRUE(relay->Connected());
    }
    void TearDown() override
    {
        relay.reset();
        EditFixture::TearDown();
    }

    LONG RowOf(ITask* task) const { return context->rows.RowOf(task); }

    // Every cell of the task rows and of the blank row under them.
    std::vector<std::wstring> Cells() const
    {
        std::vector<std::wstring> cells;
        for (LONG row = 1; row <= context->rows.Count() + 1; ++row)
            for (LONG col = 1; col <= 16; ++col)
                cells.push_back(Cell(col, row));
        return cells;
    }

    // Each cell as it is against what a full refill writes into it, told apart by row and column.
    void ExpectTheCellsOfAFullRefill()
    {
        const std::vector<std::wstring> edited = Cells();
        FillSheet(*context);
        const std::vector<std::wstring> refilled = Cells();
        ASSERT_EQ(edited.size(), refilled.size());
        for (std::size_t at = 0; at < edited.size(); ++at)
            EXPECT_EQ(edited[at], refilled[at]) << "row " << at / 16 + 1 << ", column " << at % 16 + 1;
    }

    CComPtr<IResource> crane, drill;
    std::vector<CComPtr<ITask>> leaves;
    std::unique_ptr<ControlEventRelay> relay;
};

// The edits of the script below, typed into the leaves' rows and the blank row.
struct Step {
    const wchar_t* column;
    int leaf; // index in leaves; -1: the blank row under the last
    const wchar_t* text;
};
const Step kSteps[] = {
    {L"Duration", 1, L"3w"},      {L"Resources", 3, L"Crane; Drill"},
    {L"Resources", 4, L"Movers"}, {L"Depend", 5, L"FS2; SS5"},
    {L"Duration", 0, L"2d"},      {L"Resources", 6, L"Movers; Crane"},
    {L"Task Name", -1, L"Added"}, {L"Resources", 3, L""},
    {L"Duration", 1, L"1w"},      {L"Resources", 0, L"Drill"},
};

TEST_F(EditRefreshTest, EachEditLeavesTheRowsAFullRefillWrites)
{
    for (const Step& step : kSteps) {
        const LONG row = step.leaf < 0 ? context->rows.Count() + 1 : RowOf(leaves[static_cast<std::size_t>(step.leaf)]);
        ASSERT_EQ(Type(step.column, row, step.text), S_OK);
        const std::vector<std::wstring> edited = Cells();
        FillSheet(*context);
        ASSERT_EQ(edited, Cells()) << "after an edit of row " << row;
    }
}

TEST_F(EditRefreshTest, AfterAScriptOfEditsTheRowsHoldWhatAFullRefillWrites)
{
    const std::wstring groupCost = Cell(L"Cost", 1);
    for (const Step& step : kSteps) {
        const LONG row = step.leaf < 0 ? context->rows.Count() + 1 : RowOf(leaves[static_cast<std::size_t>(step.leaf)]);
        ASSERT_EQ(Type(step.column, row, step.text), S_OK);
    }
    // A leaf deleted, the only one under its group naming "Movers"; a priority key; a resource's rate
    // changed: every cost again.
    ASSERT_EQ(tree->DeleteTask(IdOf(leaves[4])), S_OK);
    EXPECT_EQ(Cell(L"Resources", 1), L"Crane; Drill");
    const auto none = [](TaskCommand) {};
    context->sheet->SetActiveCell(1, RowOf(leaves[2]));
    ASSERT_EQ(OnSheetKeyDown(*context, none, static_cast<short>(L'7'), 2), S_OK);
    drill->put_Cost(55);
    ASSERT_EQ(OnResourceUpdate(*context, 0, rpCost), S_OK);
    const std::vector<std::wstring> edited = Cells();
    FillSheet(*context);
    EXPECT_EQ(edited, Cells());
    EXPECT_NE(Cell(L"Cost", 1), groupCost);
}

// Undo and Redo of each kind of cell edit leave the rows a full refill writes: among them a link typed
// and taken back, whose removal the dependent's Depend cell hears of as well.
TEST_F(EditRefreshTest, UndoAndRedoOfACellEditLeaveTheRowsAFullRefillWrites)
{
    const Step edits[] = {
        {L"Depend", 5, L"SS2"},       {L"Depend", 3, L""},   {L"Duration", 1, L"3w"},
        {L"Resources", 4, L"Movers"}, {L"User2", 2, L"red"}, {L"Task Name", 6, L"Renamed"},
    };
    for (const Step& edit : edits) {
        SCOPED_TRACE(::testing::Message() << std::string(edit.column, edit.column + std::wcslen(edit.column)));
        const LONG row = RowOf(leaves[static_cast<std::size_t>(edit.leaf)]);
        ASSERT_EQ(Type(edit.column, row, edit.text), S_OK);
        ASSERT_EQ(control->Undo(1), S_OK);
        ExpectTheCellsOfAFullRefill();
        ASSERT_EQ(control->Redo(1), S_OK);
        ExpectTheCellsOfAFullRefill();
        ASSERT_EQ(control->Undo(1), S_OK);
    }
}

// In one host transaction: the chain's head moved twice (every later leaf and the groups over them), a
// leaf renamed, a task added under a leaf, changed and removed again, another added; each row is written
// once the transaction ends, the removed task's changes with no row to write.
TEST_F(EditRefreshTest, ATransactionThatMovesAddsAndRemovesTasksLeavesWhatAFullRefillWrites)
{
    const std::wstring lastStart = Cell(L"Start Date", RowOf(leaves.back()));
    ASSERT_EQ(control->BeginTransaction(CComBSTR(L"ucModifyTask")), S_OK);
    DATE start = 0;
    leaves[0]->get_StartDate(&start);
    leaves[0]->put_StartDate(start + 7);
    leaves[2]->put_Name(CComBSTR(L"Renamed"));
    CComPtr<ITask> passing, added;
    ASSERT_EQ(tree->AddTask(IdOf(leaves[3]), -1, CComBSTR(L"Passing"), &passing), S_OK);
    passing->put_Duration(4);
    passing->put_Name(CComBSTR(L"Passing by"));
    ASSERT_EQ(tree->DeleteTask(IdOf(passing)), S_OK);
    ASSERT_EQ(tree->AddTask(IdOf(leaves[5]), -1, CComBSTR(L"Under a leaf"), &added), S_OK);
    leaves[0]->put_StartDate(start + 14);
    ASSERT_EQ(control->EndTransaction(), S_OK);
    EXPECT_NE(Cell(L"Start Date", RowOf(leaves.back())), lastStart);
    ExpectTheCellsOfAFullRefill();
}

// A task with a predecessor and a successor deleted, alone and in a host transaction, from a group put
// first: every row below moves up, and the successor's Depend text loses the link. Its other predecessor,
// if any, is above the deleted row (its number stays) or below it (its number changes).
TEST_F(EditRefreshTest, DeletingALinkedTaskLeavesTheDependTextsAFullRefillWrites)
{
    enum class Other { none, above, below };
    const struct {
        bool inTransaction;
        Other other;
    } cases[] = {{false, Other::none}, {true, Other::none},   {false, Other::above},
                 {true, Other::above}, {false, Other::below}, {true, Other::below}};
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << "in a transaction: " << test.inTransaction
                                          << ", other predecessor: " << static_cast<int>(test.other));
        CComPtr<ITask> group = AddTask(nullptr, L"Case", 0);
        CComPtr<ITask> before = AddTask(group, L"Before");
        CComPtr<ITask> predecessor = AddTask(group, L"Predecessor");
        CComPtr<ITask> deleted = AddTask(group, L"Deleted");
        CComPtr<ITask> successor = AddTask(group, L"Successor");
        CComPtr<ITask> after = AddTask(group, L"After");
        ASSERT_EQ(tree->DependencyLink(IdOf(predecessor), IdOf(deleted), dtFinishToStart), S_OK);
        ASSERT_EQ(tree->DependencyLink(IdOf(deleted), IdOf(successor), dtFinishToStart), S_OK);
        if (test.other != Other::none) {
            ASSERT_EQ(tree->DependencyLink(IdOf(test.other == Other::above ? before : after), IdOf(successor),
                                           dtStartToStart),
                      S_OK);
        }
        ASSERT_NE(Cell(L"Depend", RowOf(successor)), L"");
        if (test.inTransaction) {
            ASSERT_EQ(control->BeginTransaction(CComBSTR(L"ucDeleteTask")), S_OK);
        }
        ASSERT_EQ(tree->DeleteTask(IdOf(deleted)), S_OK);
        if (test.inTransaction) {
            ASSERT_EQ(control->EndTransaction(), S_OK);
        }
        ExpectTheCellsOfAFullRefill();
    }
}

// The durations a transaction changed, a leaf's and the groups' over it, are shown with the hours per day
// the parameters give when it ends, changed between two transactions.
TEST_F(EditRefreshTest, EachTransactionShowsItsDurationsWithTheHoursPerDayItEndsWith)
{
    CComPtr<IParametersMap> parameters;
    ASSERT_EQ(document->get_ParametersMap(&parameters), S_OK);
    // A stored duration counts days of 24 hours: 2 are 48 hours, 6 days of 8; 3 are 72, 12 days of 6.
    const struct {
        double hoursPerDay;
        double days;
        const wchar_t* shown;
    } cases[] = {{8, 2, L"6 days"}, {6, 3, L"12 days"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.hoursPerDay);
        ASSERT_EQ(parameters->SetParameter(CComBSTR(L"daily"), test.hoursPerDay), S_OK);
        ASSERT_EQ(control->BeginTransaction(CComBSTR(L"ucModifyTask")), S_OK);
        leaves[1]->put_Duration(test.days);
        ASSERT_EQ(control->EndTransaction(), S_OK);
        EXPECT_EQ(Cell(L"Duration", RowOf(leaves[1])), test.shown);
        // The leaf and the two groups over it; the other rows keep what they showed.
        const LONG rows[] = {1, 2, RowOf(leaves[1])};
        std::vector<std::wstring> edited;
        for (const LONG row : rows)
            edited.push_back(Cell(L"Duration", row));
        FillSheet(*context);
        for (std::size_t at = 0; at < edited.size(); ++at)
            EXPECT_EQ(edited[at], Cell(L"Duration", rows[at])) << "row " << rows[at];
    }
}

} // namespace

} // namespace rux::taskscope::tests
