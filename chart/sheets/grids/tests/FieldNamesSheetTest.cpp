// Captions and texts of the fields edited on their own page.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "platform/spread/control/SpreadInterfaces.h"

namespace rux::sheets {

namespace {

// The standard field "sVarResCost" is the nineteenth.
constexpr LONG CostRow = 19;

class FieldNamesSheetTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
        grids->get_Fields(&fields);
        // A date field, whose text cell shows a marker in place of its text.
        ASSERT_EQ(fields->Add(152, 153, 166, ftDate), S_OK);
        fields->get_Count(&dateRow);
        user = AddSheet(L"Sheet");
        Spread().Put(382, CComVariant(short(2)));
        grids->SetSheet(2);
    }

    void Type(LONG col, LONG row, const wchar_t* text)
    {
        SetCell(2, col, row, CComVariant(text));
        spread->Fire(SpreadEvent::EditMode, {I4(col), I4(row), CComVariant(short(0)), CComVariant(true)});
    }

    void PressOn(LONG col, LONG row, SHORT key)
    {
        Spread().SetWorkingSheet(2);
        Spread().Call(480, {I4(col), I4(row)});
        SHORT code = key;
        spread->Fire(SpreadEvent::KeyDown, {ByRef(VT_I2, &code), CComVariant(short(0))});
    }

    std::wstring Caption(LONG row)
    {
        CComPtr<IField> field;
        CComBSTR caption;
        fields->Item(row - 1, &field);
        field->get_Caption(&caption);
        return caption.m_str != nullptr ? caption.m_str : L"";
    }

    CComPtr<IFields> fields;
    LONG dateRow = 0;
    CComPtr<IGrid> user;
};

TEST_F(FieldNamesSheetTest, ACaptionRenamesItsColumnsAtOnceAndIsSaved)
{
    ASSERT_EQ(CellText(2, 1, CostRow), L"sVarResCost");
    std::vector<std::string> log;
    GridEventRecorder client(user, log);
    Type(2, CostRow, L"Price");
    EXPECT_EQ(Caption(CostRow), L"Price");
    EXPECT_EQ(CellText(1, 3, 0), L"Price");
    EXPECT_EQ(owner->saves, 1);
    EXPECT_EQ(log, std::vector<std::string>{"ResetCaptionCells"});
    // The field-names sheet moves down after Enter unless told otherwise.
    Spread().SetWorkingSheet(2);
    EXPECT_EQ(std::make_pair(Spread().GetLong(2), Spread().GetLong(3)), std::make_pair(2, CostRow + 1));
}

TEST_F(FieldNamesSheetTest, DeleteEmptiesAnEditableCellButNotAShownMarker)
{
    PressOn(2, CostRow, 46);
    EXPECT_EQ(Caption(CostRow), L"");
    EXPECT_EQ(CellText(1, 3, 0), L"");
    EXPECT_EQ(owner->saves, 1);
    ASSERT_EQ(CellText(2, 3, dateRow), L"sCalendarControl");
    PressOn(3, dateRow, 46);
    CComPtr<IField> date;
    CComBSTR text;
    fields->Item(dateRow - 1, &date);
    date->get_Text(&text);
    EXPECT_EQ(std::wstring(text.m_str), L"sTextPercentDone");
    EXPECT_EQ(owner->saves, 1);
}

TEST_F(FieldNamesSheetTest, RowsBelowTheLastFieldCannotBeEdited)
{
    auto refused = [&](LONG row) {
        CComVariant cursor(0), cancel(false);
        spread->Fire(SpreadEvent::BeforeEditMode,
                     {I4(2), I4(row), I4(0), ByRef(VT_VARIANT, static_cast<VARIANT*>(&cursor)),
                      ByRef(VT_VARIANT, static_cast<VARIANT*>(&cancel))});
        return cancel.boolVal != VARIANT_FALSE;
    };
    EXPECT_FALSE(refused(dateRow));
    EXPECT_TRUE(refused(dateRow + 1));
}

} // namespace

} // namespace rux::sheets
