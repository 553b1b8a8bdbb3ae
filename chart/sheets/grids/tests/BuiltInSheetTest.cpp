// What the built-in sheets share: the column map as columns are dragged and
// as documents give it back, and the pick list of a column's texts.

#include "chart/sheets/grids/tests/SheetsFixture.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/tests/CalendarDay.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"

namespace rux::sheets {

namespace {

class BuiltInSheetTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        Spread().SetWorkingSheet(1);
    }

    std::vector<LONG> Map(int count = 6)
    {
        std::vector<LONG> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(sheet().MapEntry(i));
        return entries;
    }

    RuxResourcesGrid& sheet() { return grids->ResourcesSheet(); }
};

TEST_F(BuiltInSheetTest, ADraggedColumnShiftsTheColumnsBetween)
{
    struct Case {
        LONG from, to;
        std::vector<LONG> map;
    };
    const Case cases[] = {
        {1, 4, {0, 3, 1, 2, 4, 5}},
        {4, 1, {0, 2, 3, 4, 1, 5}},
        {2, 2, {0, 1, 2, 3, 4, 5}},
        // A column the map does not show moves nothing, and the row-header entry stays.
        {55, 1, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& row : cases) {
        ASSERT_TRUE(
            sheet().SetCellVector(L"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,"
                                  L"31,32,33,34,35,36,37,38,39;"));
        sheet().ColumnMoved(row.from, row.from, row.to);
        EXPECT_EQ(Map(), row.map) << row.from << "->" << row.to;
    }
}

TEST_F(BuiltInSheetTest, TheCellVectorKeepsOrderAndWidthsAndRefusesColumnsOutsideTheMap)
{
    const std::wstring fresh = sheet().GetCellVector();
    EXPECT_EQ(fresh.substr(0, 2), L"0,");
    EXPECT_EQ(fresh.back(), L';');
    EXPECT_NE(fresh.find(L",25.,"), std::wstring::npos);
    // Pairs: order and widths come back.
    std::wstring pairs;
    for (int i = 0; i < 40; ++i)
        pairs += std::to_wstring(i == 1   ? 2
                                 : i == 2 ? 1
                                          : i) +
                 L"," + std::to_wstring(5 + i) + L".5" + (i < 39 ? L"," : L";");
    ASSERT_TRUE(sheet().SetCellVector(pairs));
    EXPECT_EQ(Map(3), (std::vector<LONG>{0, 2, 1}));
    CComVariant value;
    Spread().Get(217, &value, {I4(12)});
    EXPECT_DOUBLE_EQ(VariantAsDouble(value), 16.5);
    EXPECT_EQ(sheet().GetCellVector().substr(0, 18), L"0,5.5,2,6.5,1,7.5,");
    // Columns alone leave the widths.
    ASSERT_TRUE(sheet().SetCellVector(L"0,1,2"));
    EXPECT_EQ(Map(3), (std::vector<LONG>{0, 1, 2}));
    Spread().Get(217, &value, {I4(1)});
    EXPECT_DOUBLE_EQ(VariantAsDouble(value), 5.5);
    // A document's numbers outside the map, or one column twice, change nothing.
    for (const wchar_t* damaged : {L"0,1,99", L"0,-4,2", L"0,1,1"}) {
        EXPECT_FALSE(sheet().SetCellVector(damaged)) << damaged;
        EXPECT_EQ(Map(3), (std::vector<LONG>{0, 1, 2}));
    }
    EXPECT_EQ(grids->ChartGrid()->put_PointerToCellVector(1, CComBSTR(L"0,1,500")), E_INVALIDARG);
}

// The vector is stored in documents and lists its numbers with commas: under a user's decimal comma its
// widths are still written and read with a point, so a document saved elsewhere keeps its fractions.
TEST_F(BuiltInSheetTest, TheCellVectorWritesAndReadsItsWidthsWithAPointUnderADecimalComma)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    std::wstring pairs = L"0,25.5,1,12.25,2,9.";
    for (int i = 3; i < 40; ++i)
        pairs += L"," + std::to_wstring(i) + L",10.";
    ASSERT_TRUE(sheet().SetCellVector(pairs + L";"));
    CComVariant value;
    Spread().Get(217, &value, {I4(1)});
    EXPECT_DOUBLE_EQ(VariantAsDouble(value), 25.5);
    Spread().Get(217, &value, {I4(2)});
    EXPECT_DOUBLE_EQ(VariantAsDouble(value), 12.25);
    EXPECT_EQ(sheet().GetCellVector().substr(0, 20), L"0,25.5,1,12.25,2,9.,");
}

// The stored layout has an entry for every map column, more than the sheet
// has: reading it back or writing it leaves no error behind, which the program
// would otherwise show as the document reader's warning.
TEST_F(BuiltInSheetTest, TheCellVectorOfAllMapColumnsLeavesNoErrorBehind)
{
    const LONG columns = Spread().GetLong(67);
    ASSERT_LT(columns, RuxGridTemplate::MapSize);
    std::wstring layout;
    for (int i = 0; i < RuxGridTemplate::MapSize; ++i)
        layout += std::to_wstring(i) + L"," + (i < columns ? L"12." : L"0.") +
                  (i + 1 < RuxGridTemplate::MapSize ? L"," : L";");
    for (int round = 0; round < 2; ++round) {
        SetErrorInfo(0, nullptr);
        ASSERT_EQ(grids->ChartGrid()->put_PointerToCellVector(1, CComBSTR(layout.c_str())), S_OK);
        CComPtr<IErrorInfo> left;
        EXPECT_NE(GetErrorInfo(0, &left), S_OK) << "reading, round " << round;
        CComBSTR saved;
        ASSERT_EQ(grids->ChartGrid()->get_PointerToCellVector(1, &saved), S_OK);
        EXPECT_NE(GetErrorInfo(0, &left), S_OK) << "writing, round " << round;
        EXPECT_EQ(std::wstring(saved.m_str, saved.Length()), layout);
    }
}

TEST_F(BuiltInSheetTest, ThePickListOffersTheColumnsOtherTextsOnce)
{
    for (const wchar_t* name : {L"Ann", L"Bob", L"ann", L"Bob"})
        host->AddResource(name);
    owner->view = gcResourcesView;
    grids->SetSheet(1);
    Spread().SetWorkingSheet(1);
    Spread().Call(480, {I4(6), I4(1)});
    SetCell(1, 6, 2, CComVariant(L"x@example.org"));
    SetCell(1, 6, 3, CComVariant(L"y@example.org"));
    SetCell(1, 6, 4, CComVariant(L"x@example.org"));
    grids->SetSheet(1);
    sheet().SetInputFromList();
    Spread().Address(6, 1);
    EXPECT_EQ(Spread().GetLong(18), 8);
    EXPECT_EQ(Spread().GetText(148), L"x@example.org\ty@example.org");
    VARIANT_BOOL can = VARIANT_TRUE;
    Spread().Call(480, {I4(6), I4(0)});
    sheet().CanSetInputFromList(&can);
    EXPECT_EQ(can, VARIANT_FALSE);
}

// A resource column whose field is a date shows its dates in the document's date format, and a change of that
// format shows in every date of the column at once, not only in a cell edited later.
TEST_F(BuiltInSheetTest, AChangeOfTheDocumentsDateFormatShowsInEveryDate)
{
    CComPtr<IFields> fields;
    ASSERT_EQ(grids->get_Fields(&fields), S_OK);
    CComPtr<IField> field;
    ASSERT_EQ(fields->FindFieldByID(196, &field), S_OK);
    ASSERT_EQ(field->put_Type(ftDate), S_OK);
    for (const wchar_t* name : {L"Ann", L"Bob"})
        host->AddResource(name);
    owner->dateFormat = 1;
    sheet().Setup();
    const LONG col = sheet().MapEntry(6);
    for (LONG row : {2, 3}) {
        CComVariant date(rux::test::CalendarDay(2029, 3, row), VT_DATE);
        SetCell(1, col, row, date);
    }
    const auto shown = [&](LONG row) {
        Spread().SetWorkingSheet(1);
        Spread().Address(col, row);
        return Spread().GetText(-517);
    };
    ASSERT_EQ(shown(2), L"02/03/29");
    const struct {
        LONG format;
        const wchar_t* second;
        const wchar_t* third;
    } formats[] = {{2, L"03/02/29", L"03/03/29"}, {3, L"29/03/02", L"29/03/03"}, {1, L"02/03/29", L"03/03/29"}};
    for (const auto& format : formats) {
        owner->dateFormat = format.format;
        grids->ApplyDateFormat();
        EXPECT_EQ(shown(2), format.second) << format.format;
        EXPECT_EQ(shown(3), format.third) << format.format;
    }
}

} // namespace

} // namespace rux::sheets
