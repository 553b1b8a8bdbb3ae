// The total-cost add-in over a real chart control: its one sheet made,
// bound, filled with rows for roots and groups, subtotals and total, and
// taken out of the document again.

#include "addins/sheets/tallyup/TallyupGrid.h"
#include "addins/sheets/tests/SheetAddinFixture.h"

namespace rux::sheets::tests {
namespace {

class TallyupGridTest : public SheetAddinFixture {
protected:
    void SetUp() override
    {
        SheetAddinFixture::SetUp();
        addin = MakeComObject<TallyupGrid>();
    }
    void TearDown() override
    {
        if (addin)
            Disconnect(addin);
        addin.Release();
        SheetAddinFixture::TearDown();
    }

    IGrid* Sheet() const { return addin->CostSheet(); }
    std::wstring Name(LONG row) const { return Cell(Sheet(), 2, row); }
    double Value(LONG col, LONG row) const
    {
        CComVariant value;
        Sheet()->GetText(col, row, &value);
        CComVariant number;
        return SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)) ? number.dblVal : -1;
    }
    // A flat-rate resource of that cost assigned to the task.
    void Pay(ITask* task, double cost)
    {
        CComPtr<IResource> resource = AddResource(L"Crew");
        resource->put_Cost(cost);
        Assign(task, resource);
    }
    static double Fixed(ITask* task)
    {
        double fixed = 0, variable = 0;
        task->GetCost(&fixed, &variable);
        return fixed;
    }

    CComPtr<TallyupGrid> addin;
};

TEST_F(TallyupGridTest, RowsForRootsAndGroupsThenSubtotalsAndTotal)
{
    CComPtr<ITask> first = AddTask(nullptr, L"Build");
    CComPtr<ITask> walls = AddTask(first, L"Walls");
    CComPtr<ITask> roof = AddTask(first, L"Roof");
    CComPtr<ITask> frame = AddTask(roof, L"Frame");
    AddTask(roof, L"Tiles");
    CComPtr<ITask> second = AddTask(nullptr, L"Move in");
    CComPtr<ITask> hidden = AddTask(nullptr, L"Hidden");
    Pay(walls, 100);
    Pay(frame, 40);
    Pay(second, 7);
    Pay(hidden, 1000);
    hidden->put_Filtered(VARIANT_TRUE);

    ASSERT_EQ(Connect(addin), S_OK);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Name(1), L"sTallyupCaption");
    EXPECT_EQ(Cell(Sheet(), 3, 2), L"sTallyupFixed");
    EXPECT_EQ(Cell(Sheet(), 4, 2), L"sTallyupVariable");
    // The cost columns are wide enough for their bold captions: more characters than the caption has.
    for (LONG col : {3, 4}) {
        double width = 0;
        ASSERT_EQ(Sheet()->get_ColWidth(col, &width), S_OK);
        EXPECT_GE(width, 10);
        EXPECT_GT(width, Cell(Sheet(), col, 2).size() + 1.0) << col;
    }
    // A root and the groups below it, two blanks a level; leaves below the
    // root level and the filtered root have no row.
    const std::vector<std::wstring> names{Name(3), Name(4), Name(5), Name(6), Name(7)};
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Build", L"  Roof", L"Move in", L"", L"sTallyupSubtotals"}));
    EXPECT_TRUE(Bold(Sheet(), 2, 3));
    EXPECT_TRUE(Bold(Sheet(), 2, 4));
    EXPECT_FALSE(Bold(Sheet(), 2, 5));
    EXPECT_EQ(Name(9), L"sTallyupTotal");
    EXPECT_TRUE(Bold(Sheet(), 2, 9));
    EXPECT_DOUBLE_EQ(Value(3, 3), Fixed(first));
    EXPECT_DOUBLE_EQ(Value(3, 4), Fixed(roof));
    // The sums run over the visible roots only.
    EXPECT_GT(Fixed(first), 0);
    EXPECT_DOUBLE_EQ(Value(3, 7), Fixed(first) + Fixed(second));
    EXPECT_DOUBLE_EQ(Value(4, 7), 0);
    EXPECT_DOUBLE_EQ(Value(3, 9), Fixed(first) + Fixed(second));
}

// Each row shows what the task itself answers for its cost, each summary
// rounded to the cent on its own level: deep groups, a filtered leaf inside a
// group, a group whose subtasks are all filtered,
// and costs whose cents round differently summed than one by one.
TEST_F(TallyupGridTest, EveryRowAndTheSumsShowTheTasksOwnCosts)
{
    CComPtr<ITask> top = AddTask(nullptr, L"Top");
    CComPtr<ITask> middle = AddTask(top, L"Middle");
    CComPtr<ITask> inner = AddTask(middle, L"Inner");
    CComPtr<ITask> lone = AddTask(top, L"Lone");
    Pay(lone, 2.675);
    AddTask(lone, L"Hidden child")->put_Filtered(VARIANT_TRUE);
    for (const double cost : {0.335, 0.335, 0.335}) {
        Pay(AddTask(inner, L"Leaf"), cost);
        Pay(AddTask(middle, L"Leaf"), cost + 0.001);
    }
    CComPtr<ITask> skipped = AddTask(middle, L"Skipped");
    Pay(skipped, 500);
    skipped->put_Filtered(VARIANT_TRUE);
    CComPtr<ITask> flat = AddTask(nullptr, L"Flat");
    Pay(flat, 0.005);

    ASSERT_EQ(Connect(addin), S_OK);
    const std::vector<std::pair<ITask*, std::wstring>> rows{
        {top, L"Top"}, {middle, L"  Middle"}, {inner, L"    Inner"}, {lone, L"  Lone"}, {flat, L"Flat"}};
    ASSERT_EQ(addin->NextRow(), 3 + LONG(rows.size()));
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const LONG row = 3 + LONG(at);
        double fixed = 0, variable = 0;
        ASSERT_EQ(rows[at].first->GetCost(&fixed, &variable), S_OK);
        EXPECT_EQ(Name(row), rows[at].second);
        EXPECT_DOUBLE_EQ(Value(3, row), fixed) << row;
        EXPECT_DOUBLE_EQ(Value(4, row), variable) << row;
    }
    EXPECT_GT(Fixed(top), 1);
    const LONG n = addin->NextRow();
    EXPECT_DOUBLE_EQ(Value(3, n + 1), Fixed(top) + Fixed(flat));
    EXPECT_DOUBLE_EQ(Value(3, n + 3), Fixed(top) + Fixed(flat));
}

// The rows cell for cell: each name and cost cell's text, value, cell type and weight, for a lone root first,
// groups two deep, runs of bold and plain rows, a filtered group that has no row, and the row after the last.
TEST_F(TallyupGridTest, EveryCellOfTheRowsHasItsTextValueTypeAndWeight)
{
    CComPtr<ITask> solo = AddTask(nullptr, L"Solo");
    CComPtr<ITask> build = AddTask(nullptr, L"Build");
    CComPtr<ITask> roof = AddTask(build, L"Roof");
    Pay(AddTask(roof, L"Frame"), 40);
    AddTask(roof, L"Tiles");
    Pay(AddTask(build, L"Walls"), 100);
    CComPtr<ITask> hidden = AddTask(nullptr, L"Hidden");
    Pay(AddTask(hidden, L"Hidden part"), 1000);
    hidden->put_Filtered(VARIANT_TRUE);
    Pay(AddTask(nullptr, L"Move in"), 7.5);
    AddTask(nullptr, L"Clean");
    Pay(solo, 3);
    ASSERT_EQ(Connect(addin), S_OK);
    ASSERT_EQ(addin->NextRow(), 8);

    struct Expected {
        LONG col, row;
        std::wstring text;
        double value; // -1: no number
        CellTypeConstants type;
        bool bold;
    };
    constexpr CellTypeConstants kEdit = CellTypeEdit;
    constexpr CellTypeConstants kCurrency = CellTypeCurrency;
    const std::vector<Expected> cells{{2, 3, L"Solo", -1, kEdit, false},
                                      {3, 3, L"3.00", 3, kCurrency, false},
                                      {4, 3, L"0.00", 0, kCurrency, false},
                                      {2, 4, L"Build", -1, kEdit, true},
                                      {3, 4, L"140.00", 140, kCurrency, false},
                                      {4, 4, L"0.00", 0, kCurrency, false},
                                      {2, 5, L"  Roof", -1, kEdit, true},
                                      {3, 5, L"40.00", 40, kCurrency, false},
                                      {4, 5, L"0.00", 0, kCurrency, false},
                                      {2, 6, L"Move in", -1, kEdit, false},
                                      {3, 6, L"7.50", 7.5, kCurrency, false},
                                      {4, 6, L"0.00", 0, kCurrency, false},
                                      {2, 7, L"Clean", -1, kEdit, false},
                                      {3, 7, L"0.00", 0, kCurrency, false},
                                      {4, 7, L"0.00", 0, kCurrency, false},
                                      {2, 8, L"", -1, kEdit, false},
                                      {3, 8, L"", -1, kEdit, false},
                                      {4, 8, L"", -1, kEdit, false},
                                      {2, 9, L"sTallyupSubtotals", -1, kEdit, false},
                                      {3, 9, L"150.50", 150.5, kCurrency, false},
                                      {4, 9, L"0.00", 0, kCurrency, false}};
    for (const Expected& cell : cells) {
        EXPECT_EQ(Cell(Sheet(), cell.col, cell.row), cell.text) << cell.col << "," << cell.row;
        EXPECT_DOUBLE_EQ(Value(cell.col, cell.row), cell.value) << cell.col << "," << cell.row;
        CellTypeConstants type = CellTypeEdit;
        Sheet()->put_Col(cell.col);
        Sheet()->put_Row(cell.row);
        ASSERT_EQ(Sheet()->get_CellType(&type), S_OK);
        EXPECT_EQ(type, cell.type) << cell.col << "," << cell.row;
        EXPECT_EQ(Bold(Sheet(), cell.col, cell.row), cell.bold) << cell.col << "," << cell.row;
    }
}

TEST_F(TallyupGridTest, AnEmptyProjectHasItsSubtotalsInRowFourAndTotalInRowSix)
{
    ASSERT_EQ(Connect(addin), S_OK);
    EXPECT_EQ(addin->NextRow(), 3);
    EXPECT_EQ(Name(4), L"sTallyupSubtotals");
    EXPECT_EQ(Name(6), L"sTallyupTotal");
    EXPECT_DOUBLE_EQ(Value(3, 4), 0);
    EXPECT_DOUBLE_EQ(Value(3, 6), 0);
}

// More rows than a new sheet has: the sheet grows, so no row and neither sum is lost.
TEST_F(TallyupGridTest, AProjectLongerThanANewSheetKeepsEveryRowAndTheTotal)
{
    constexpr LONG kRoots = 600;
    for (LONG at = 0; at < kRoots; ++at)
        Pay(AddTask(nullptr, (L"Root " + std::to_wstring(at)).c_str()), 1);
    ASSERT_EQ(Connect(addin), S_OK);
    const LONG n = addin->NextRow();
    EXPECT_EQ(n, 3 + kRoots);
    EXPECT_EQ(Name(3), L"Root 0");
    EXPECT_EQ(Name(n - 1), L"Root 599");
    EXPECT_EQ(Name(n + 3), L"sTallyupTotal");
    EXPECT_DOUBLE_EQ(Value(3, n + 1), kRoots);
    EXPECT_DOUBLE_EQ(Value(3, n + 3), kRoots);
}

TEST_F(TallyupGridTest, AnInkTaskShowsTheInkText)
{
    CComPtr<ITask> task = AddTask(nullptr, L"Written");
    task->put_BitmappedTask(VARIANT_TRUE);
    ASSERT_EQ(Connect(addin), S_OK);
    EXPECT_EQ(Name(3), L"sTabletTask");
}

TEST_F(TallyupGridTest, OwnRefillsShowNoHelpPageButTheNextSelectionDoes)
{
    ASSERT_EQ(Connect(addin), S_OK);
    // Made while connecting: filled without the help page.
    EXPECT_TRUE(document->helpPages.empty());
    ASSERT_EQ(application->commands.size(), 1u);
    // The command on another sheet switches to the cost sheet, a selection of the user's.
    application->commands[0]->Click();
    ASSERT_EQ(document->helpPages.size(), 1u);
    EXPECT_TRUE(document->helpPages[0].ends_with(L"HelpBar/TallyupPage.html")) << document->helpPages[0];
    // On the active sheet it rebuilds in place, without the page.
    AddTask(nullptr, L"Late");
    application->commands[0]->Click();
    EXPECT_EQ(document->helpPages.size(), 1u);
    EXPECT_EQ(Name(3), L"Late");
    // A later selection by the user shows the page again.
    CComPtr<IGrid> other;
    grids->Add(CComBSTR(L"Other"), &other);
    other->put_Active(VARIANT_TRUE);
    Sheet()->put_Active(VARIANT_TRUE);
    EXPECT_EQ(document->helpPages.size(), 2u);
}

TEST_F(TallyupGridTest, TheSheetIsReusedOnOpenAndLeavesOnCloseAndDisconnection)
{
    ASSERT_EQ(Connect(addin), S_OK);
    const LONG sheets = SheetCount();
    ASSERT_EQ(TaggedSheets(kTallyupTag).size(), 1u);
    Sheet()->put_SheetName(CComBSTR(L"Renamed"));
    Sheet()->SetText(5, 20, CComVariant(L"left over"));
    // Opening binds the sheet it finds, renames and clears it.
    FireFileOpen();
    EXPECT_EQ(SheetCount(), sheets);
    EXPECT_EQ(NameOf(Sheet()), L"sTallyupCaption");
    EXPECT_EQ(Cell(Sheet(), 5, 20), L"");
    EXPECT_TRUE(addin->SheetConnected());
    // Closing takes it out of the document.
    FireFileClose();
    EXPECT_EQ(addin->CostSheet(), nullptr);
    EXPECT_FALSE(addin->SheetConnected());
    EXPECT_TRUE(TaggedSheets(kTallyupTag).empty());
    // A new document gets a new one, and disconnecting takes that away too.
    FireCreateNewDocument();
    EXPECT_EQ(TaggedSheets(kTallyupTag).size(), 1u);
    EXPECT_EQ(Disconnect(addin), S_OK);
    EXPECT_TRUE(TaggedSheets(kTallyupTag).empty());
    EXPECT_TRUE(application->commands.empty());
    addin.Release();
}

TEST_F(TallyupGridTest, TheCommandIsEnabledOnlyWhileADocumentIsOpen)
{
    ASSERT_EQ(Connect(addin), S_OK);
    ASSERT_EQ(application->commands.size(), 1u);
    EXPECT_TRUE(application->commands[0]->imagePath.m_str != nullptr &&
                std::wstring(application->commands[0]->imagePath.m_str).ends_with(L"/sys/Tallyup.bmp"));
    for (const bool open : {true, false}) {
        application->documentOpen = open;
        VARIANT_BOOL enabled = VARIANT_FALSE, checked = VARIANT_TRUE;
        application->commands[0]->events.ForEachSink<IDispatch>(
            [&](IDispatch* sink) { return _ICommandEventsCall::UpdateState(sink, &enabled, &checked); });
        EXPECT_EQ(enabled == VARIANT_TRUE, open);
        EXPECT_EQ(checked, VARIANT_FALSE);
    }
}

TEST_F(TallyupGridTest, AHostWithoutADocumentIsRefused)
{
    application->document.Release();
    EXPECT_EQ(Connect(addin), E_FAIL);
    EXPECT_TRUE(application->commands.empty());
}

} // namespace
} // namespace rux::sheets::tests
