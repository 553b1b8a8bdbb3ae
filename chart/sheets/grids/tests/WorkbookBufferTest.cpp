// The whole workbook in and out as bytes and as base64 text.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "common/text/Base64.h"

namespace rux::sheets {

namespace {

class WorkbookBufferTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
    }

    CComBSTR PlainBuffer()
    {
        CComBSTR bytes;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failure the caller goes on with whatever the buffer holds.
        EXPECT_EQ(grids->get_PlainGridBuffer(&bytes), S_OK);
        return bytes;
    }
};

TEST_F(WorkbookBufferTest, BytesAndTextGiveBackTheSamePagesWithNewSheetIds)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha"), beta = AddSheet(L"Beta");
    alpha->SetText(2, 3, CComVariant(L"kept"));
    // Page 2 is made the working one to show that taking the buffer, which has to go through the
    // pages, puts the working page back.
    Spread().SetWorkingSheet(2);
    CComBSTR bytes = PlainBuffer();
    EXPECT_EQ(Spread().WorkingSheet(), 2);
    CComBSTR text;
    ASSERT_EQ(grids->get_GridBuffer(&text), S_OK);
    std::wstring encoded(text.m_str, text.Length());
    // The text must consist of base64 characters alone, without line breaks or spaces.
    EXPECT_EQ(encoded.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::wstring::npos);

    // Round 0 loads the bytes and round 1 the text. RecreateGrid removes the user sheets first, so
    // the pages found afterwards can only come from the buffer.
    for (int round = 0; round < 2; ++round) {
        grids->ChartGrid()->RecreateGrid();
        ASSERT_EQ(UserPageNames().size(), 0u);
        owner->events.clear();
        ASSERT_EQ(round == 0 ? grids->put_PlainGridBuffer(bytes) : grids->put_GridBuffer(text), S_OK);
        EXPECT_EQ(UserPageNames(), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
        EXPECT_EQ(CellText(3, 2, 3), L"kept");
        CComPtr<IGrid> loaded;
        ASSERT_EQ(grids->Item(4, &loaded), S_OK);
        CComBSTR name;
        loaded->get_SheetName(&name);
        EXPECT_EQ(std::wstring(name.m_str), L"Beta");
        EXPECT_GT(IdOf(loaded), 2);
        // The control is told once for the whole load, not once for each of the two sheets, and
        // the spreadsheet's events must be connected again afterwards.
        EXPECT_EQ(owner->Events("RefreshLists").size(), 1u);
        EXPECT_TRUE(grids->EventsConnected());
    }
}

// The project view's page is filled afresh whenever it is taken up: the document keeps the page, its name,
// columns and column-header row, but not the rows shown on it. Other pages keep their cells.
TEST_F(WorkbookBufferTest, TheProjectViewsPageIsKeptWithoutItsRows)
{
    CComPtr<IGrid> view = AddSheet(L"Project"), other = AddSheet(L"Notes");
    ASSERT_EQ(view->put_GanttChartView(gcTaskscope), S_OK);
    view->put_MaxCols(16);
    // The sheet's column and row properties act on the current column or row, so put_Col comes
    // before put_ColID, and put_Row before put_RowHidden.
    view->put_Col(3);
    view->put_ColID(CComBSTR(L"Duration"));
    view->put_RowHeaderCols(2);
    view->SetText(-999, 0, CComVariant(L"outline"));
    view->SetText(3, 0, CComVariant(L"Duration"));
    // Rows 1 to 50 are filled both in column 3 and in column -999, because the load must bring
    // back neither, while row 0 keeps its text in both.
    for (LONG row = 1; row <= 50; ++row) {
        view->SetText(-999, row, CComVariant(L"dot"));
        view->SetText(3, row, CComVariant(L"3 days"));
    }
    view->put_Row(7);
    view->put_RowHidden(VARIANT_TRUE);
    other->SetText(2, 3, CComVariant(L"kept"));

    // The second round starts from the page that the first one loaded and refilled, so it also
    // shows that a loaded page can be saved again under the same rule. Both buffers are taken
    // before RecreateGrid removes the pages.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CComBSTR bytes;
        CComBSTR text;
        ASSERT_EQ(grids->get_PlainGridBuffer(&bytes), S_OK);
        ASSERT_EQ(grids->get_GridBuffer(&text), S_OK);
        grids->ChartGrid()->RecreateGrid();
        ASSERT_EQ(round == 0 ? grids->put_PlainGridBuffer(bytes) : grids->put_GridBuffer(text), S_OK);
        EXPECT_EQ(UserPageNames(), (std::vector<std::wstring>{L"Project", L"Notes"}));
        EXPECT_EQ(CellText(3, 3, 0), L"Duration");
        EXPECT_EQ(CellText(3, -999, 0), L"outline");
        EXPECT_EQ(CellText(3, 3, 1), L"");
        EXPECT_EQ(CellText(3, 3, 50), L"");
        EXPECT_EQ(CellText(3, -999, 1), L"");
        EXPECT_EQ(CellText(4, 2, 3), L"kept");
        CComPtr<IGrid> loaded;
        ASSERT_EQ(grids->Item(3, &loaded), S_OK);
        LONG cols = 0;
        LONG found = 0;
        // The starting values are the opposite of what is expected, so a getter that writes
        // nothing fails the test.
        VARIANT_BOOL hidden = VARIANT_TRUE;
        loaded->get_MaxCols(&cols);
        loaded->GetColFromID(CComBSTR(L"Duration"), &found);
        loaded->put_Row(7);
        loaded->get_RowHidden(&hidden);
        EXPECT_EQ(cols, 16);
        EXPECT_EQ(found, 3);
        EXPECT_EQ(hidden, VARIANT_FALSE);
        // A page loaded back is a user sheet until its owner takes it up and marks it again.
        view = loaded;
        ASSERT_EQ(view->put_GanttChartView(gcTaskscope), S_OK);
        // The refilled row gives the next round something to leave out.
        view->SetText(3, 1, CComVariant(L"refilled"));
        view->SetText(-999, 1, CComVariant(L"dot"));
    }
}

TEST_F(WorkbookBufferTest, AWorkbookOfTheBuiltInPagesOnlyLeavesNoUserSheets)
{
    // The buffer is taken before "Extra" is added, so loading it must replace the pages and not
    // add to them: only the two built-in pages remain.
    CComBSTR bytes = PlainBuffer();
    AddSheet(L"Extra");
    ASSERT_EQ(grids->put_PlainGridBuffer(bytes), S_OK);
    LONG count = 0;
    grids->get_Count(&count);
    EXPECT_EQ(count, 2);
}

TEST_F(WorkbookBufferTest, LoadingRaisesNoSheetEvents)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha");
    CComBSTR bytes = PlainBuffer();
    // The user sheet is selected and has a client before the load, so an event raised while its
    // page is replaced would show in the log or as SelectView.
    grids->SetSheet(3);
    std::vector<std::string> log;
    GridEventRecorder client(alpha, log);
    owner->events.clear();
    ASSERT_EQ(grids->put_PlainGridBuffer(bytes), S_OK);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(owner->Events("SelectView").empty());
}

TEST_F(WorkbookBufferTest, DamagedBuffersAreRefusedAndTheOpenWorkbookStays)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha");
    alpha->SetText(1, 1, CComVariant(L"before"));
    CComBSTR good = PlainBuffer();
    const std::string bytes(reinterpret_cast<const char*>(good.m_str), good.ByteLength());
    std::string damaged = bytes;
    // Exclusive-or with a nonzero value is certain to change the byte, while the length stays the
    // same. The other cases are a buffer cut in half and a text that is no workbook.
    damaged[damaged.size() / 2] ^= 0x5A;
    const std::string cases[] = {damaged, bytes.substr(0, bytes.size() / 2), std::string("not a workbook at all")};
    for (const std::string& buffer : cases) {
        CComBSTR refused;
        // The byte-length form keeps zero bytes and odd lengths, which a conversion from a C
        // string would not. Attach takes over the new string without copying it.
        refused.Attach(SysAllocStringByteLen(buffer.data(), static_cast<UINT>(buffer.size())));
        EXPECT_TRUE(FAILED(grids->put_PlainGridBuffer(refused)));
        EXPECT_EQ(UserPageNames(), std::vector<std::wstring>{L"Alpha"});
        EXPECT_EQ(CellText(3, 1, 1), L"before");
        CComPtr<IGrid> same;
        ASSERT_EQ(grids->Item(3, &same), S_OK);
        // The same object, not just an equal page, must still be there: a refused buffer may not
        // rebuild the sheets.
        EXPECT_EQ(same, alpha);
    }
    // '@' is not a base64 character, so this text fails before there are bytes to load.
    EXPECT_EQ(grids->put_GridBuffer(CComBSTR(L"@@@@")), E_INVALIDARG);
    EXPECT_EQ(grids->put_PlainGridBuffer(nullptr), E_INVALIDARG);
    EXPECT_EQ(UserPageNames(), std::vector<std::wstring>{L"Alpha"});
}

// A document gives its workbook first and the resources sheet's layout after
// it; the layout lands on the resources page whatever page the load left
// working, and the working page is put back.
TEST_F(WorkbookBufferTest, TheResourcesLayoutIsAppliedAfterALoadedWorkbook)
{
    // Reads a column's width on a given page and restores the working page, because the tests
    // below depend on which page is working.
    auto width = [this](LONG page, LONG col) {
        const SHORT working = Spread().WorkingSheet();
        Spread().SetWorkingSheet(page);
        CComVariant value;
        Spread().Get(217, &value, {I4(col)});
        Spread().SetWorkingSheet(working);
        return VariantAsDouble(value);
    };
    // Makes 40 pairs of entry and width: "0,5.5,2,6.5,1,7.5,3,8.5" and so on up to "39,44.5;".
    // Entries 1 and 2 are swapped so that the layout differs from the plain order, which
    // MapEntry(1) being 2 confirms at the end.
    std::wstring layout;
    for (int i = 0; i < 40; ++i)
        layout += std::to_wstring(i == 1   ? 2
                                  : i == 2 ? 1
                                           : i) +
                  L"," + std::to_wstring(5 + i) + L".5" + (i < 39 ? L"," : L";");
    AddSheet(L"Alpha");
    ASSERT_EQ(grids->ChartGrid()->put_PointerToCellVector(1, CComBSTR(layout.c_str())), S_OK);
    CComBSTR saved;
    // The layout is read back, and later results are compared with this form, so the test does not
    // depend on the getter writing it just as it was built above.
    ASSERT_EQ(grids->ChartGrid()->get_PointerToCellVector(1, &saved), S_OK);
    CComBSTR bytes = PlainBuffer();
    // This width on page 2 is the control value: a layout applied to the wrong page would change
    // it.
    const double fieldNamesWidth = width(2, 3);

    // 0: the page the load left working.
    for (LONG working : {0, 1, 2, 3}) {
        // The grid is rebuilt and loaded anew for every working page, so a layout applied in one
        // pass cannot make the next one succeed.
        grids->ChartGrid()->RecreateGrid();
        ASSERT_EQ(grids->put_PlainGridBuffer(bytes), S_OK);
        if (working != 0)
            Spread().SetWorkingSheet(working);
        const SHORT before = Spread().WorkingSheet();
        ASSERT_EQ(grids->ChartGrid()->put_PointerToCellVector(1, saved), S_OK);
        EXPECT_EQ(Spread().WorkingSheet(), before);
        CComBSTR again;
        ASSERT_EQ(grids->ChartGrid()->get_PointerToCellVector(1, &again), S_OK);
        EXPECT_EQ(std::wstring(again.m_str), std::wstring(saved.m_str)) << "working page " << working;
        // Column 12 takes the pair with index 11, whose width is 5 + 11 and a half, 16.5.
        EXPECT_DOUBLE_EQ(width(1, 12), 16.5) << "working page " << working;
        EXPECT_DOUBLE_EQ(width(2, 3), fieldNamesWidth) << "working page " << working;
        EXPECT_EQ(grids->ResourcesSheet().MapEntry(1), 2);
    }
}

} // namespace

} // namespace rux::sheets
