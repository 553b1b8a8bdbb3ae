// The named references dialog on the document's map: the selection's
// reference found or offered under a new name, a cleared name deleting its
// row at once, and OK writing the rows back in order.

#include "app/options/excelimport/tests/SheetCommandFixture.h"
#include "app/options/projectgrid/NamedReferencesDialog.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"

namespace rux::shell::testing {
namespace {

using projectgrid::NamedReferencesDialog;
using sheethost::SpreadsheetCalls;
namespace spread = sheethost::spread;

// Gives each test a fresh user sheet and an empty names map, and keeps the selection's reference
// to compare with what the dialog offers.
class NamedReferencesTest : public SheetCommandTest {
protected:
    void SetUp() override
    {
        SheetCommandTest::SetUp();
        AddUserSheet(L"Plan");
        ASSERT_EQ(Chart()->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(&names)), S_OK);
        // Names left in the map would shift the row numbers the tests count on.
        names->ClearCustomNamesMap();
        CComPtr<IGanttChartGrid> grid;
        Chart()->get_GanttChartGrid(&grid);
        CComBSTR reference;
        // The same call supplies the selection to the dialog when the command runs, so both sides
        // compare the same text.
        grid->GetStrCellsPointer(&reference);
        selection = reference ? std::wstring(reference) : L"";
    }
    // Reads the entries through the map's own interface, by index from 0, so the checks do not
    // depend on what the dialog shows. Null strings become empty ones.
    std::vector<std::pair<std::wstring, std::wstring>> Map()
    {
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        LONG count = 0;
        names->get_CustomNamesCount(&count);
        for (LONG i = 0; i < count; ++i) {
            CComBSTR name;
            CComBSTR value;
            names->GetParameterByIndex(i, &name, &value);
            entries.emplace_back(name ? std::wstring(name) : L"", value ? std::wstring(value) : L"");
        }
        return entries;
    }
    void Name(const wchar_t* name, const std::wstring& value)
    {
        names->SetParameter(CComBSTR(name), CComBSTR(value.c_str()));
    }
    // Starts the command through the main frame instead of building the dialog, so the way from
    // command to map is tested too.
    bool Run(UINT id) { return Frame().Window().ExecuteCommand(id); }

    CComPtr<ICustomNamesMap> names;
    std::wstring selection;
};

TEST_F(NamedReferencesTest, AnExistingReferenceSelectsItsRowAndAddsNone)
{
    Name(L"First", L"A1");
    Name(L"Second", selection);
    Name(L"Third", L"B7");
    OnNextDialog<NamedReferencesDialog>([](NamedReferencesDialog& dialog) {
        EXPECT_EQ(dialog.NameRows(), 3);
        // Sheet rows count from 1, so the second name, which holds the selection's reference, is
        // row 2. Row 4 staying empty shows that no new name was offered.
        EXPECT_EQ(dialog.Sheet().GetLong(spread::ActiveRow), 2);
        EXPECT_EQ(dialog.Sheet().CellText(1, 4), L"");
        dialog.ClickItem(IDCANCEL);
    });
    ASSERT_TRUE(Run(kProjectGridEditNames));
    // The expectations above live in the callback, so this makes sure that a dialog was really
    // driven.
    EXPECT_EQ(driven, 1);
    EXPECT_EQ(Map().size(), 3u);
}

// Follows the row count through the edits: three stored names and the offered one make 4, a typed
// fifth makes 5, and clearing the second brings it back to 4.
TEST_F(NamedReferencesTest, ANewReferenceGetsTheNextVariableAndAClearedNameDeletesItsRow)
{
    // An empty selection could not be told from a blank cell in the checks below.
    ASSERT_FALSE(selection.empty());
    Name(L"First", L"A1");
    Name(L"Second", L"A2");
    Name(L"Third", L"");
    OnNextDialog<NamedReferencesDialog>([this](NamedReferencesDialog& dialog) {
        const sheethost::SpreadsheetCalls& sheet = dialog.Sheet();
        EXPECT_EQ(dialog.NameRows(), 4);
        // The offer takes the first row after the three stored names, and its number matches that
        // row.
        EXPECT_EQ(sheet.CellText(1, 4), L"Variable4");
        EXPECT_EQ(sheet.CellText(2, 4), selection);
        // Row 5 is ready for a further name: typing one makes row 6 the next.
        sheet.SetCellText(1, 5, L"Fifth");
        sheet.SetCellText(2, 5, L"C3");
        // The change is reported by hand once both cells are filled.
        dialog.CellChanged(1, 5);
        EXPECT_EQ(dialog.NameRows(), 5);
        // Clearing the second name deletes its row at once.
        sheet.SetCellText(1, 2, L"");
        dialog.CellChanged(1, 2);
        EXPECT_EQ(dialog.NameRows(), 4);
        // The third name moves up from row 3 to row 2. Its reference is empty, yet the row stays:
        // only a cleared name deletes one.
        EXPECT_EQ(sheet.CellText(1, 2), L"Third");
        dialog.CellChanged(2, 1); // a value cell changes no row
        EXPECT_EQ(dialog.NameRows(), 4);
        dialog.ClickItem(IDOK);
    });
    ASSERT_TRUE(Run(kProjectGridEditNames));
    using Entry = std::pair<std::wstring, std::wstring>;
    const std::vector<Entry> expected{{L"First", L"A1"}, {L"Third", L""}, {L"Variable4", selection}, {L"Fifth", L"C3"}};
    std::vector<Entry> stored = Map();
    // Both lists are sorted, so the comparison does not depend on the order in which the map
    // returns its names.
    std::sort(stored.begin(), stored.end());
    std::vector<Entry> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(stored, sortedExpected);
}

// A double-clicked name opens with its text, and Enter without typing leaves it: the row stays and OK keeps it.
TEST_F(NamedReferencesTest, ADoubleClickedNameLeftWithEnterKeepsItsRow)
{
    Name(L"First", L"A1");
    Name(L"Second", selection);
    OnNextDialog<NamedReferencesDialog>([](NamedReferencesDialog& dialog) {
        // Shown, so that the sheet takes its place in the dialog.
        dialog.Window()->show();
        win::testing::ProcessEvents();
        const sheethost::SpreadsheetCalls& sheet = dialog.Sheet();
        // The mouse events have to go to the sheet's own window, whose handle the control hands
        // out as a number.
        const HWND window = HandleFromLong<HWND>(sheet.GetLong(-515));
        for (const LONG col : {1, 2}) {
            const std::wstring shown = sheet.CellText(col, 1);
            // GetCellPos in twips, 15 to the pixel.
            LONG place[4] = {};
            // Column and row go in by value; the other four arguments point into place, which the
            // call fills with left, top, width and height.
            CComVariant arguments[6] = {CComVariant(static_cast<int>(col)), CComVariant(1)};
            for (int i = 0; i < 4; ++i) {
                arguments[i + 2].vt = VT_I4 | VT_BYREF;
                arguments[i + 2].plVal = &place[i];
            }
            sheet.Call(239, std::vector<CComVariant>(arguments, arguments + 6));
            // Half the size is added to the corner before converting: a left of 300 and a width of
            // 900 give (300 + 450) / 15 = 50 pixels.
            const QPoint centre((place[0] + place[2] / 2) / 15, (place[1] + place[3] / 2) / 15);
            // A real double click arrives as a press and release, then the double-click event and
            // a second release, and the test sends it in that order.
            win::testing::SendClick(window, centre);
            win::testing::SendMouse(window, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
            win::testing::SendMouse(window, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
            ASSERT_TRUE(sheet.GetFlag(spread::EditMode)) << col;
            // The property read next applies to the addressed cell, so the cell being edited is
            // addressed first.
            sheet.Address(col, 1);
            EXPECT_EQ(SpreadsheetCalls::AsText(sheet.Get(-517)), shown) << col << ": the editor opens with the text";
            win::testing::PressKeyInFocus(VK_RETURN);
            EXPECT_FALSE(sheet.GetFlag(spread::EditMode)) << col;
            // In column 1 a lost text would amount to a cleared name and cost the row, which the
            // row count after the loop would also show.
            EXPECT_EQ(sheet.CellText(col, 1), shown) << col;
        }
        EXPECT_EQ(dialog.NameRows(), 2);
        dialog.ClickItem(IDOK);
    });
    ASSERT_TRUE(Run(kProjectGridEditNames));
    using Entry = std::pair<std::wstring, std::wstring>;
    std::vector<Entry> stored = Map();
    std::sort(stored.begin(), stored.end());
    // The expected list is already in sorted order, so only the stored one needed sorting.
    EXPECT_EQ(stored, (std::vector<Entry>{{L"First", L"A1"}, {L"Second", selection}}));
}

TEST_F(NamedReferencesTest, AMapOfMoreNamesThanTheSheetsRowsKeepsThemAll)
{
    // Sixty names exceed the sheet's minimum of 50 rows, so the dialog has to lengthen it.
    for (int i = 1; i <= 60; ++i)
        Name((L"Name" + std::to_wstring(i)).c_str(), L"A" + std::to_wstring(i));
    OnNextDialog<NamedReferencesDialog>([](NamedReferencesDialog& dialog) {
        // The 61st row is the offered selection, which relies on its reference not being one of A1
        // to A60.
        EXPECT_EQ(dialog.NameRows(), 61);
        EXPECT_FALSE(dialog.Sheet().CellText(1, 61).empty());
        dialog.ClickItem(IDOK);
    });
    ASSERT_TRUE(Run(kProjectGridEditNames));
    EXPECT_EQ(Map().size(), 61u); // the sixty and the offered selection
}

} // namespace
} // namespace rux::shell::testing
