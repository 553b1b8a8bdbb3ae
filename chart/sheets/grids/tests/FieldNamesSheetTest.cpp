// Captions and texts of the fields edited on their own page.

#include "chart/sheets/grids/tests/GridEventRecorder.h"
#include "chart/sheets/grids/tests/SheetWindow.h"
#include "chart/sheets/grids/tests/SheetsFixture.h"

#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/OpenEdits.h"

#include <functional>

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

// Every editable column of the sheet, and every way the user ends an edit in
// it: Enter, Tab, a click on another cell, an arrow and a command started
// elsewhere write the typed text into the field and save the parameter file;
// Escape leaves the field as it was, and the cell shows the field's text again.
TEST_F(FieldNamesSheetTest, EveryWayAnEditEndsWritesTheFieldOrNothing)
{
    // Row 1 is a text field: its caption and its choice list are both edit cells.
    constexpr LONG kTextRow = 1;
    const auto fieldText = [&](LONG col) {
        CComPtr<IField> field;
        CComBSTR text;
        fields->Item(kTextRow - 1, &field);
        if (col == 2)
            field->get_Caption(&text);
        else
            field->get_Text(&text);
        return std::wstring(text.m_str ? text.m_str : L"");
    };
    SheetWindow window(*spread);
    ASSERT_NE(window.Window(), nullptr);
    Spread().Put(382, CComVariant(short(2)));
    struct Way {
        const char* name;
        std::function<void(LONG col)> end;
        bool writes;
    };
    const Way ways[] = {
        {"Enter", [&](LONG) { window.PressKey(VK_RETURN); }, true},
        {"Tab", [&](LONG) { window.PressKey(VK_TAB); }, true},
        {"a click on another cell", [&](LONG col) { window.ClickCell(col, kTextRow + 3); }, true},
        {"an arrow", [&](LONG) { window.PressKey(VK_DOWN); }, true},
        {"Escape", [&](LONG) { window.PressKey(VK_ESCAPE); }, false},
        {"a command, a save, a tab switch or a close", [&](LONG) { EXPECT_TRUE(rux::win::EndOpenEdits()); }, true},
    };
    for (const LONG col : {2, 3}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " in column " + std::to_string(col));
            const std::wstring before = fieldText(col);
            const int saves = owner->saves;
            const std::wstring typed = L"Typed" + std::to_wstring(col) + std::to_wstring(owner->saves);
            window.ClickCell(col, kTextRow);
            window.Type(typed);
            way.end(col);
            EXPECT_EQ(fieldText(col), way.writes ? typed : before);
            // Leaving the cell writes the parameter file in any case; after Escape it holds what it held.
            if (way.writes) {
                EXPECT_EQ(owner->saves, saves + 1) << "the parameter file is written";
            }
            EXPECT_EQ(CellText(2, col, kTextRow), fieldText(col)) << "the cell shows what the field holds";
            EXPECT_EQ(Spread().GetLong(47, -1), 0) << "the edit is over";
        }
    }
}

} // namespace

} // namespace rux::sheets
