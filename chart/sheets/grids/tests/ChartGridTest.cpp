// Copy, cut, paste and paste link of cells, cell references and the enter
// direction, through the chart grid interface.

#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "chart/sheets/grids/CellReferences.h"
#include "chart/sheets/grids/SheetMoveSetting.h"

namespace rux::sheets {

namespace {

// The clipboard tests fill cells with SetCell, make a block or a cell current with Select or
// Activate, call the chart grid and read the cells back with CellText. The spread control and the
// grids are told the page separately, so both helpers set it on each before the call under test.
// What a copy took stays available to later pastes in the same test, so the order of calls
// matters.
class ChartGridTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        // The order of these two calls fixes the page numbers used below: Costs is page 3 and
        // Summary page 4, after the built-in pages.
        costs = AddSheet(L"Costs");
        summary = AddSheet(L"Summary");
        chart = grids->ChartGrid();
    }

    // Shows a page and selects a block on it, as the user does.
    void Select(LONG page, LONG c1, LONG r1, LONG c2, LONG r2)
    {
        Spread().Put(382, CComVariant(static_cast<short>(page)));
        Spread().SetWorkingSheet(page);
        Spread().Put(112, I4(c1));
        Spread().Put(114, I4(r1));
        Spread().Put(113, I4(c2));
        Spread().Put(115, I4(r2));
        grids->SetSheet(page);
    }

    // Makes one cell active instead of a block; a paste takes it as the top left cell of its
    // target.
    void Activate(LONG page, LONG col, LONG row)
    {
        Spread().Put(382, CComVariant(static_cast<short>(page)));
        Spread().SetWorkingSheet(page);
        Spread().Call(480, {I4(col), I4(row)});
        grids->SetSheet(page);
    }

    CComPtr<IGrid> costs, summary;
    IGanttChartGrid* chart = nullptr;
};

// The source starts at column 3, row 2 and the target at column 6, row 10, so every cell moves by
// 3 columns and 8 rows: the 4 at (4, 3) shows at (7, 11). Four different values expose swapped
// columns and rows.
TEST_F(ChartGridTest, PasteLinkRefersEachTargetCellToTheSourceAtTheSameOffset)
{
    SetCell(3, 3, 2, CComVariant(1));
    SetCell(3, 3, 3, CComVariant(2));
    SetCell(3, 4, 2, CComVariant(3));
    SetCell(3, 4, 3, CComVariant(4));
    Select(3, 3, 2, 4, 3);
    ASSERT_EQ(chart->CopyGridCells(), S_OK);
    summary->put_EnableFormatingBar(VARIANT_TRUE);
    Activate(4, 6, 10);
    ASSERT_EQ(chart->PasteLink(), S_OK);
    EXPECT_EQ(CellText(4, 6, 10), L"1");
    EXPECT_EQ(CellText(4, 6, 11), L"2");
    EXPECT_EQ(CellText(4, 7, 10), L"3");
    EXPECT_EQ(CellText(4, 7, 11), L"4");
    // A page without the formatting bar takes no link.
    summary->put_EnableFormatingBar(VARIANT_FALSE);
    EXPECT_EQ(chart->PasteLink(), S_FALSE);
}

// Columns 3 through 18 make a block 16 wide. CopyGridCells answers S_FALSE for it, and PasteLink
// then does too although the formatting bar is on, so the refusal comes from the block and not
// from the page.
TEST_F(ChartGridTest, BlocksBeyondTheLinkedWidthAreCopiedAndCutButNotLinked)
{
    SetCell(3, 18, 2, CComVariant(L"far"));
    SetCell(3, 3, 2, CComVariant(L"near"));
    Select(3, 3, 2, 18, 2);
    EXPECT_EQ(chart->CopyGridCells(), S_FALSE);
    summary->put_EnableFormatingBar(VARIANT_TRUE);
    Activate(4, 1, 1);
    EXPECT_EQ(chart->PasteLink(), S_FALSE);
    Select(3, 3, 2, 18, 2);
    EXPECT_EQ(chart->CutGridCells(), S_OK);
    EXPECT_EQ(CellText(3, 18, 2), L"");
    EXPECT_EQ(CellText(3, 3, 2), L"");
}

// A cut on the resources page copies the block and leaves it: the resources it
// shows stay in the document, so their cells stay filled.
TEST_F(ChartGridTest, ACutOnTheResourcesPageKeepsTheResourcesCells)
{
    host->AddResource(L"Ann");
    owner->view = gcResourcesView;
    Select(1, 1, 1, 3, 1);
    EXPECT_EQ(chart->CutGridCells(), S_OK);
    EXPECT_EQ(CellText(1, 1, 1), L"Ann");
    LONG count = 0;
    host->resources.get_Count(&count);
    EXPECT_EQ(count, 1);
}

TEST_F(ChartGridTest, ColumnsAreNamedByLetters)
{
    // The letters have no zero digit, so Z is followed by AA: 702 is 26 * 26 + 26, which gives ZZ,
    // and 703 needs a third letter.
    const std::pair<LONG, const wchar_t*> cases[] = {{1, L"A"},   {26, L"Z"},   {27, L"AA"},  {52, L"AZ"},
                                                     {53, L"BA"}, {702, L"ZZ"}, {703, L"AAA"}};
    for (const auto& [col, letters] : cases)
        EXPECT_EQ(CellReferences::ColumnLetters(col), letters) << col;
}

TEST_F(ChartGridTest, ReferencesNameCellsByHeaderTextOrLetters)
{
    // Row 0 is the header row: its text names the column in the single-cell reference, while the
    // range below uses letters.
    SetCell(3, 2, 0, CComVariant(L"Cost"));
    SetCell(3, 2, 7, CComVariant(L"seven"));
    Activate(3, 2, 7);
    CComBSTR reference;
    ASSERT_EQ(chart->GetStrCellPointer(&reference), S_OK);
    EXPECT_EQ(std::wstring(reference.m_str), L"Costs!'Cost'7");
    Select(3, 2, 7, 3, 8);
    CComBSTR range;
    chart->GetStrCellsPointer(&range);
    EXPECT_EQ(std::wstring(range.m_str), L"Costs!B7:Costs!C8");

    Spread().SetWorkingSheet(3);
    struct Case {
        const wchar_t* reference;
        HRESULT result;
    };
    // Letter case and a trailing space do not matter; a missing row or column, an unknown sheet,
    // an unclosed quote and an empty text are refused.
    const Case cases[] = {{L"Costs!'Cost'7", S_OK},      {L"Costs!B7", S_OK},
                          {L"costs!b7 ", S_OK},          {L"Costs!B", E_INVALIDARG},
                          {L"Nowhere!B7", E_INVALIDARG}, {L"Costs!'Cost", E_INVALIDARG},
                          {L"Costs!7", E_INVALIDARG},    {L"", E_INVALIDARG}};
    for (const Case& row : cases) {
        CComBSTR text;
        CellTypeConstants type{};
        EXPECT_EQ(grids->GetCellValueType(CComBSTR(row.reference), &text, &type), row.result) << row.reference;
        if (row.result == S_OK) {
            EXPECT_EQ(std::wstring(text.m_str), L"seven") << row.reference;
        }
    }
}

TEST_F(ChartGridTest, TheEnterDirectionIsStoredForBuiltInSheetsOnly)
{
    grids->SetSheet(1);
    const VARIANT_BOOL before = grids->ResourcesSheet().GetAlwaysDown();
    EXPECT_EQ(chart->put_AlwaysRight(VARIANT_FALSE), S_OK);
    EXPECT_EQ(SheetMoveSetting::Read(0), 1u);
    // The put reaches the stored setting, while the sheet itself still answers as it did before.
    EXPECT_EQ(grids->ResourcesSheet().GetAlwaysDown(), before);
    chart->put_AlwaysRight(VARIANT_TRUE);
    VARIANT_BOOL right = VARIANT_FALSE;
    chart->get_AlwaysRight(&right);
    EXPECT_EQ(right, VARIANT_TRUE);
    chart->put_AlwaysDown(VARIANT_TRUE);
    EXPECT_EQ(SheetMoveSetting::Read(0), 0u);
    // User sheets keep theirs in memory.
    grids->SetSheet(3);
    chart->put_AlwaysRight(VARIANT_TRUE);
    EXPECT_EQ(SheetMoveSetting::Read(0), 0u);
    RuxEnterActionConstants mode{};
    costs->get_EnterActionMode(&mode);
    EXPECT_EQ(mode, MoveAlwaysRight);
}

// The first paste, into an ordinary cell, proves that the copied text is available, so the empty
// cell at the end is due to the 5 put into property 18 of cell (3, 3).
TEST_F(ChartGridTest, PastingIntoAStaticCellWritesNothing)
{
    SetCell(3, 1, 1, CComVariant(L"copied"));
    Select(3, 1, 1, 1, 1);
    chart->CopyGridCells();
    Activate(4, 2, 2);
    ASSERT_EQ(chart->PasteToGrid(), S_OK);
    EXPECT_EQ(CellText(4, 2, 2), L"copied");
    Spread().SetWorkingSheet(4);
    Spread().Address(3, 3);
    Spread().Put(18, I4(5));
    Activate(4, 3, 3);
    chart->PasteToGrid();
    EXPECT_EQ(CellText(4, 3, 3), L"");
}

} // namespace

} // namespace rux::sheets
