// A user sheet through its dispatch ids, as add-ins drive it: each member
// reaches its spreadsheet member on the sheet's own page and puts the working
// page back; the sheet's own members and its events.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

namespace rux::sheets {

namespace {

// Drives the second of two user sheets, on page 4, while the spreadsheet's working page is 1. A
// call that lands on the wrong page or forgets to restore the working page therefore shows up. The
// tests compare what the sheet answers with what the spreadsheet holds on that page, and recorders
// attached to the sheets log the events in the order they arrive.
class SheetObjectTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        first = AddSheet(L"First");
        sheet = AddSheet(L"Second");
        // The tests use page 4 as a fixed number, so nothing after this would mean anything if the
        // sheet stood elsewhere.
        ASSERT_EQ(IndexOf(sheet), 4);
        Spread().SetWorkingSheet(1);
    }

    // The sheet's members by their own dispatch ids.
    SpreadCalls Grid() const { return SpreadCalls(sheet.p); }

    CComPtr<IGrid> first, sheet;
};

TEST_F(SheetObjectTest, PropertiesReachTheSpreadsheetOnTheSheetsOwnPage)
{
    struct Case {
        DISPID grid;
        DISPID spread;
        CComVariant value;
    };
    const Case cases[] = {
        {22, 385, CComVariant(L"Renamed")}, {8, 67, CComVariant(30)},          {9, 68, CComVariant(900)},
        {13, 207, CComVariant(true)},       {15, -517, CComVariant(L"cell")},  {53, 318, CComVariant(L"a note")},
        {52, 54, CComVariant(L"1+2")},      {29, -501, CComVariant(0x00FF00)}, {88, 64, CComVariant(true)},
        {49, 157, CComVariant(40)},         {87, 148, CComVariant(L"a\tb")},   {11, 210, CComVariant(12.0f)},
    };
    for (const Case& row : cases) {
        // Members 2 and 4 choose the cell that the cell properties act on, column 2 and row 3, the
        // same one addressed on the spreadsheet below.
        Grid().Put(2, CComVariant(2));
        Grid().Put(4, CComVariant(3));
        ASSERT_EQ(Grid().Put(row.grid, row.value), S_OK) << row.grid;
        EXPECT_EQ(Spread().WorkingSheet(), 1) << row.grid;
        CComVariant read;
        ASSERT_EQ(Grid().Get(row.grid, &read), S_OK) << row.grid;
        // Compared as text because a value may come back in another variant type than it was put
        // in: 30 reads as "30" from any integer type.
        EXPECT_EQ(VariantAsText(read), VariantAsText(row.value)) << row.grid;
        // The same value is on the spreadsheet's page 4, and nowhere else.
        Spread().SetWorkingSheet(4);
        Spread().Address(2, 3);
        EXPECT_EQ(VariantAsText([&] {
                      CComVariant v;
                      Spread().Get(row.spread, &v);
                      return v;
                  }()),
                  VariantAsText(row.value))
            << row.grid;
        // Puts the working page back to 1, or the check in the next row would start from page 4.
        Spread().SetWorkingSheet(1);
    }
    EXPECT_EQ(PageName(4), L"Renamed");
    // The first row of the table renamed the sheet, and its neighbour must keep its name.
    EXPECT_EQ(PageName(3), L"First");
}

TEST_F(SheetObjectTest, MethodsAnswerAsTheirCallsMapTheSpreadsheetsBoolean)
{
    ASSERT_EQ(sheet->SetText(1, 1, CComVariant(L"hello")), S_OK);
    EXPECT_EQ(CellText(4, 1, 1), L"hello");
    EXPECT_EQ(CellText(3, 1, 1), L"");
    CComVariant text;
    // S_FALSE comes with the text filled in, while SetText answers S_OK. S_FALSE is a success
    // code, so callers must not take it as "no text".
    EXPECT_EQ(sheet->GetText(1, 1, &text), S_FALSE);
    EXPECT_EQ(VariantAsText(text), L"hello");
    EXPECT_EQ(sheet->SetFloat(2, 1, 2.5), S_OK);
    EXPECT_EQ(sheet->SetInteger(3, 1, 7), S_OK);
    EXPECT_EQ(CellText(4, 3, 1), L"7");
    EXPECT_EQ(sheet->AddCellSpan(1, 5, 2, 2), S_OK);
    ASSERT_EQ(sheet->put_ColWidth(2, 17.5), S_OK);
    double width = 0;
    EXPECT_EQ(sheet->get_ColWidth(2, &width), S_OK);
    EXPECT_DOUBLE_EQ(width, 17.5);
    EXPECT_EQ(sheet->InsertRows(1, 1), S_OK);
    // The inserted row pushes the text from row 1 to row 2, and deleting that row brings it back.
    EXPECT_EQ(CellText(4, 1, 2), L"hello");
    EXPECT_EQ(sheet->DeleteRows(1, 1), S_OK);
    EXPECT_EQ(CellText(4, 1, 1), L"hello");
    EXPECT_EQ(sheet->SetActiveCell(3, 6), S_OK);
    LONG col = 0, row = 0;
    sheet->get_ActiveCol(&col);
    sheet->get_ActiveRow(&row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(3, 6));
    EXPECT_EQ(Spread().WorkingSheet(), 1);
}

TEST_F(SheetObjectTest, OwnMembers)
{
    // A null pointer gives E_INVALIDARG here but E_POINTER for the id, and callers can see the
    // difference.
    EXPECT_EQ(sheet->get_Index(nullptr), E_INVALIDARG);
    EXPECT_EQ(sheet->get_ID(nullptr), E_POINTER);
    EXPECT_EQ(IdOf(sheet), 2);
    // Starts with the other value, so the check below proves that the call wrote its answer.
    RuxEnterActionConstants mode = MoveAlwaysRight;
    EXPECT_EQ(sheet->get_EnterActionMode(&mode), S_OK);
    EXPECT_EQ(mode, MoveAlwaysDown);
    grids->SetSheet(4);
    // The chart grid's setting applies to the current sheet, so the sheet on page 4 has to be made
    // current first.
    grids->ChartGrid()->put_AlwaysRight(VARIANT_TRUE);
    sheet->get_EnterActionMode(&mode);
    EXPECT_EQ(mode, MoveAlwaysRight);
    CComPtr<IAttributes> attributes;
    EXPECT_EQ(sheet->get_Attributes(&attributes), S_OK);
    EXPECT_NE(attributes, nullptr);
    CComPtr<IUnknown> other;
    EXPECT_EQ(sheet->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&other.p)), S_OK);
    // The pointer must be empty before its address is passed again, or the reference it holds
    // would be lost.
    other.Release();
    EXPECT_EQ(sheet->QueryInterface(IGrids::iid, reinterpret_cast<void**>(&other.p)), E_NOINTERFACE);
    CComBSTR font;
    EXPECT_EQ(sheet->get_DefaultFontName(&font), S_OK);
    EXPECT_EQ(std::wstring(font.m_str), L"Sans Default");
}

TEST_F(SheetObjectTest, ActiveFollowsTheShownPageOnlyInTheSheetView)
{
    Spread().Put(382, CComVariant(short(4)));
    owner->view = gcTasksView;
    VARIANT_BOOL active = VARIANT_TRUE;
    EXPECT_EQ(sheet->get_Active(&active), S_OK);
    // Page 4 is the shown page, but the tasks view is in front, so the sheet does not count as
    // active.
    EXPECT_EQ(active, VARIANT_FALSE);
    // Any value shows the page, FALSE as TRUE.
    Spread().Put(382, CComVariant(short(1)));
    EXPECT_EQ(sheet->put_Active(VARIANT_FALSE), S_OK);
    EXPECT_EQ(Spread().ShownSheet(), 4);
    EXPECT_EQ(owner->view, gcAddedView);
    sheet->get_Active(&active);
    EXPECT_EQ(active, VARIANT_TRUE);
    first->get_Active(&active);
    EXPECT_EQ(active, VARIANT_FALSE);
    CComPtr<IGrid> found;
    grids->get_ActiveGrid(&found);
    EXPECT_EQ(found, sheet);
}

TEST_F(SheetObjectTest, SwitchingPagesDeselectsTheOldSheetBeforeSelectingTheNew)
{
    std::vector<std::string> log;
    GridEventRecorder one(first, log, "first"), two(sheet, log, "second");
    // Selecting page 3 logs "SelectSheet 1": the sheet's event carries its id, while the owner's
    // SelectView carries the page number.
    grids->SetSheet(3);
    grids->SetSheet(4);
    grids->SetSheet(1);
    // Repeating the current page adds nothing to the sheets' log, but the owner hears SelectView
    // again.
    grids->SetSheet(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first SelectSheet 1", "first DeselectSheet", "second SelectSheet 2",
                                             "second DeselectSheet"}));
    // The resources sheet is set once; SelectView is raised every time.
    EXPECT_EQ(owner->Events("SelectView"),
              (std::vector<std::string>{"SelectView 3", "SelectView 4", "SelectView 1", "SelectView 1"}));
}

TEST_F(SheetObjectTest, AnswersChainThroughTheSinksInOrder)
{
    LONG id = -1;
    EXPECT_EQ(static_cast<RuxGrid*>(sheet.p)->Fire_FillSelectedTaskID(&id), S_OK);
    // With no sink attached the call still succeeds and leaves the caller's value as it was.
    EXPECT_EQ(id, -1);
    std::vector<std::string> log;
    GridEventRecorder one(sheet, log, "one"), two(sheet, log, "two");
    one.taskId = 7;
    EXPECT_EQ(static_cast<RuxGrid*>(sheet.p)->Fire_FillSelectedTaskID(&id), S_OK);
    // Each sink receives the value the one before it left. The first sees -1 and answers 7, the
    // second sees 7 and, having no answer set, leaves it.
    EXPECT_EQ(log, (std::vector<std::string>{"one FillSelectedTaskID -1", "two FillSelectedTaskID 7"}));
    two.taskId = 9;
    id = -1;
    static_cast<RuxGrid*>(sheet.p)->Fire_FillSelectedTaskID(&id);
    // Both sinks answer now, first 7 and then 9, and the last one wins.
    EXPECT_EQ(id, 9);
}

} // namespace

} // namespace rux::sheets
