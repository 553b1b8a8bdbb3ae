// The user-sheets add-in over a real chart control and the expression
// evaluator: sheets added and named, formulas entered, listed in "Formulas",
// computed again on selection and after the workbook's round trip through a
// save, the keyboard commands, and a document's formula that tries to run code.

#include "addins/sheets/folioset/UserlistGrid.h"
#include "addins/sheets/folioset/UserSheetKeys.h"
#include "addins/sheets/frame/SheetAttributes.h"
#include "addins/sheets/tests/SheetAddinFixture.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/OpenEdits.h"

#include <cmath>
#include <cwchar>

namespace rux::sheets::tests {
namespace {

using rux::formulas::FormulaCell;

class AnsweringDialogs : public rux::win::IDialogProvider {
public:
    explicit AnsweringDialogs(int answer) : answer_(answer) {}
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return answer_; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }

private:
    int answer_;
};

class UserlistGridTest : public SheetAddinFixture {
protected:
    static void SetUpTestSuite()
    {
        SheetAddinFixture::SetUpTestSuite();
        ASSERT_EQ(rux::win::testing::RegisterBuiltModule("libruxscript.so"), S_OK);
    }
    void SetUp() override
    {
        SheetAddinFixture::SetUp();
        addin = MakeComObject<UserlistGrid>();
    }
    void TearDown() override
    {
        if (addin)
            Disconnect(addin);
        addin.Release();
        SheetAddinFixture::TearDown();
    }

    IGrid* AddSheet()
    {
        addin->AddUserSheet();
        return addin->CurrentSheet();
    }
    // Typing into a cell as the sheet reports it: edit mode entered, the text, edit mode left.
    void Type(LONG col, LONG row, const wchar_t* text)
    {
        IGrid* sheet = addin->CurrentSheet();
        addin->SheetEventsForTests().EditMode(col, row, 1, VARIANT_FALSE);
        sheet->SetText(col, row, CComVariant(text));
        addin->SheetEventsForTests().EditMode(col, row, 0, VARIANT_TRUE);
    }
    void Key(SHORT key, SHORT shift) { addin->SheetEventsForTests().KeyDown(&key, shift); }
    // The active cell, then the block selected around it.
    static void SelectBlock(IGrid* sheet, LONG activeCol, LONG activeRow, LONG col, LONG row, LONG col2, LONG row2)
    {
        sheet->SetActiveCell(activeCol, activeRow);
        sheet->put_SelBlockCol(col);
        sheet->put_SelBlockRow(row);
        sheet->put_SelBlockCol2(col2);
        sheet->put_SelBlockRow2(row2);
    }
    // The cell's value as a number; NaN when it holds none.
    static double Number(IGrid* sheet, LONG col, LONG row)
    {
        CComVariant value, number;
        sheet->GetText(col, row, &value);
        return SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)) ? number.dblVal : std::nan("");
    }
    static std::wstring FormulaOf(IGrid* sheet, LONG col, LONG row)
    {
        sheet->put_Col(col);
        sheet->put_Row(row);
        CComBSTR formula;
        sheet->get_Formula(&formula);
        return formula.m_str == nullptr ? L"" : std::wstring(formula.m_str);
    }

    // The workbook saved and read back, the add-in disconnected meanwhile and
    // made anew, not yet connected; the user sheets read back.
    std::vector<CComPtr<IGrid>> ReloadedUserSheets()
    {
        const SavedSheets saved = SaveSheets();
        Disconnect(addin);
        addin = MakeComObject<UserlistGrid>();
        LoadSheets(saved);
        return TaggedSheets(kUserlistsTag);
    }

    HWND SheetWindow()
    {
        LONG handle = 0;
        control->get_SpreadHandle(&handle);
        return HandleFromLong<HWND>(handle);
    }
    static QPoint CentreOf(IGrid* sheet, LONG col, LONG row)
    {
        LONG x = 0, y = 0, width = 0, height = 0;
        sheet->GetCellPos(col, row, &x, &y, &width, &height);
        return QPoint((x + width / 2) / 15, (y + height / 2) / 15);
    }
    void DoubleClick(IGrid* sheet, LONG col, LONG row)
    {
        const QPoint centre = CentreOf(sheet, col, row);
        rux::win::testing::SendClick(SheetWindow(), centre);
        rux::win::testing::SendMouse(SheetWindow(), QEvent::MouseButtonDblClick, centre, Qt::LeftButton,
                                     Qt::LeftButton);
        rux::win::testing::SendMouse(SheetWindow(), QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }
    static bool Editing(IGrid* sheet)
    {
        VARIANT_BOOL editing = VARIANT_FALSE;
        sheet->get_EditMode(&editing);
        return editing == VARIANT_TRUE;
    }
    // The text of the open editor, as the user sees it.
    static std::wstring EditorText() { return rux::win::testing::LineTextInFocus().value_or(L"(no line editor)"); }
    static void TypeInFocus(const std::wstring& text)
    {
        for (wchar_t character : text) {
            const wchar_t typed[2] = {character, 0};
            rux::win::testing::PressKeyInFocus(0, typed);
        }
    }
    static std::pair<LONG, LONG> ActiveCell(IGrid* sheet)
    {
        LONG col = 0, row = 0;
        sheet->get_ActiveCol(&col);
        sheet->get_ActiveRow(&row);
        return {col, row};
    }
    static CellTypeConstants TypeOf(IGrid* sheet, LONG col, LONG row)
    {
        sheet->put_Col(col);
        sheet->put_Row(row);
        CellTypeConstants type = CellTypeEdit;
        sheet->get_CellType(&type);
        return type;
    }

    // Every kind of cell a user sheet holds, opened with a double-click, retyped and left in each way an edit
    // ends on the sheet: it opens with the text it shows (or its formula), takes what was typed as a value of
    // its kind, and Escape leaves it as it was.
    struct EditedCell {
        const wchar_t* entered; // typed into the empty cell first
        const wchar_t* opened;  // what its editor shows
        const wchar_t* typed;   // typed over it
        const wchar_t* shown;   // what it shows afterwards
        CellTypeConstants type; // its type afterwards
        double number;          // its value afterwards; NaN for a text
    };
    void CheckEveryCellAndEveryEnding(const std::vector<EditedCell>& cells, const wchar_t* numberCell)
    {
        IGrid* sheet = AddSheet();
        // Command: a command, a save, a tab switch or a close, which ends every open edit first.
        enum class End { Enter, Tab, Click, Down, Escape, Command };
        const struct {
            const char* what;
            End end;
        } endings[] = {{"Enter", End::Enter}, {"Tab", End::Tab},       {"a click", End::Click},
                       {"Down", End::Down},   {"Escape", End::Escape}, {"a command", End::Command}};
        Type(1, 1, numberCell);
        // Each ending edits cells of a column of its own, opened by a double-click in the upper rows and by F2
        // in the lower ones.
        LONG col = 1;
        for (const auto& ending : endings) {
            ++col;
            for (std::size_t index = 0; index < 2 * cells.size(); ++index) {
                const bool byF2 = index >= cells.size();
                const EditedCell& cell = cells[index % cells.size()];
                const LONG row = LONG(index) + 2;
                const std::string what = std::string(ending.what) + " on row " + std::to_string(row) +
                                         (byF2 ? ", opened by F2" : ", opened by a double-click");
                Type(col, row, cell.entered);
                const std::wstring shownBefore = Cell(sheet, col, row);
                const CellTypeConstants typeBefore = TypeOf(sheet, col, row);
                const double numberBefore = Number(sheet, col, row);
                if (byF2) {
                    rux::win::testing::SendClick(SheetWindow(), CentreOf(sheet, col, row));
                    rux::win::testing::PressKeyInFocus(VK_F2);
                } else {
                    // F2 left the control out of replace mode; a double-click opens in it here.
                    sheet->put_EditModeReplace(VARIANT_TRUE);
                    DoubleClick(sheet, col, row);
                }
                ASSERT_TRUE(Editing(sheet)) << what;
                EXPECT_EQ(EditorText(), cell.opened) << what;
                // F2 puts the caret after the text: the user erases it before typing.
                if (byF2)
                    for (std::size_t erased = 0; erased < std::wcslen(cell.opened); ++erased)
                        rux::win::testing::PressKeyInFocus(VK_BACK);
                TypeInFocus(cell.typed);
                switch (ending.end) {
                case End::Enter: rux::win::testing::PressKeyInFocus(VK_RETURN); break;
                case End::Tab: rux::win::testing::PressKeyInFocus(VK_TAB); break;
                case End::Click: rux::win::testing::SendClick(SheetWindow(), CentreOf(sheet, 1, 15)); break;
                case End::Down: rux::win::testing::PressKeyInFocus(VK_DOWN); break;
                case End::Escape: rux::win::testing::PressKeyInFocus(VK_ESCAPE); break;
                case End::Command:
                    EXPECT_TRUE(rux::win::EndOpenEdits()) << what;
                    EXPECT_EQ(ActiveCell(sheet), std::make_pair(col, row)) << what << ": the cell stays active";
                    break;
                }
                EXPECT_FALSE(Editing(sheet)) << what;
                if (ending.end == End::Escape) {
                    EXPECT_EQ(Cell(sheet, col, row), shownBefore) << what;
                    EXPECT_EQ(TypeOf(sheet, col, row), typeBefore) << what;
                    EXPECT_TRUE(std::isnan(numberBefore) ? std::isnan(Number(sheet, col, row))
                                                         : Number(sheet, col, row) == numberBefore)
                        << what;
                    continue;
                }
                EXPECT_EQ(Cell(sheet, col, row), cell.shown) << what;
                EXPECT_EQ(TypeOf(sheet, col, row), cell.type) << what;
                if (std::isnan(cell.number)) {
                    EXPECT_TRUE(std::isnan(Number(sheet, col, row))) << what << ": " << Number(sheet, col, row);
                } else {
                    EXPECT_DOUBLE_EQ(Number(sheet, col, row), cell.number) << what;
                }
            }
        }
    }

    CComPtr<UserlistGrid> addin;
};

TEST_F(UserlistGridTest, SheetsAreNumberedByCountAndNumbersMayRepeat)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* first = AddSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NameOf(first), L"sUserSheetCaption 1");
    EXPECT_TRUE(IsTaggedSheet(first, kUserlistsTag));
    EXPECT_TRUE(document->modified);
    // Selecting the sheet showed its help page.
    ASSERT_FALSE(document->helpPages.empty());
    EXPECT_TRUE(document->helpPages.back().ends_with(L"HelpBar/UserSheetPage.html"));
    {
        AnsweringDialogs yes(IDYES);
        rux::win::ScopedDialogProvider scope(yes);
        application->commands.at(0)->Click();
        application->menu->Click(1);
    }
    EXPECT_TRUE(TaggedSheets(kUserlistsTag).empty());
    EXPECT_EQ(NameOf(AddSheet()), L"sUserSheetCaption 1");
    EXPECT_EQ(NameOf(AddSheet()), L"sUserSheetCaption 2");
}

TEST_F(UserlistGridTest, AFormulaIsStoredListedAndComputed)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    Type(1, 1, L"2");
    Type(1, 2, L"3");
    Type(1, 3, L"=A1+A2");
    EXPECT_EQ(Number(sheet, 1, 3), 5);
    EXPECT_EQ(FormulaOf(sheet, 1, 3), L"A1+A2");
    sheet->put_Col(1);
    sheet->put_Row(3);
    CComBSTR note;
    sheet->get_CellNote(&note);
    EXPECT_EQ(std::wstring(note.m_str), L"A1+A2");
    FireFileSave();
    EXPECT_EQ(ReadSheetAttribute(sheet, L"Formulas"), L"1,3");
    // A lone "=" empties the cell and leaves no formula.
    Type(2, 1, L"=");
    EXPECT_EQ(Cell(sheet, 2, 1), L"");
    EXPECT_EQ(FormulaOf(sheet, 2, 1), L"");
    // Typing a value over the formula takes it off the list.
    Type(1, 3, L"7");
    FireFileSave();
    EXPECT_EQ(ReadSheetAttribute(sheet, L"Formulas"), L"");
}

TEST_F(UserlistGridTest, FormulasAreReadInPairsAndRewrittenWithoutCellsThatLostThem)
{
    CComPtr<IGrid> sheet;
    grids->Add(CComBSTR(L"Mine"), &sheet);
    WriteSheetAttribute(sheet, kProgIdAttribute, kUserlistsTag);
    WriteSheetAttribute(sheet, L"Formulas", L"2,3,,4,5,9");
    ASSERT_EQ(Connect(addin), S_OK);
    EXPECT_EQ(addin->FormulasOf(sheet).Cells(), (std::vector<FormulaCell>{{2, 3}, {4, 5}}));
    // Neither cell holds a formula: the next rewrite lists none, the lone column gone too.
    FireFileSave();
    EXPECT_EQ(ReadSheetAttribute(sheet, L"Formulas"), L"");
}

TEST_F(UserlistGridTest, SelectingASheetComputesItsFormulasAgain)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    Type(1, 1, L"2");
    Type(1, 2, L"3");
    Type(1, 3, L"=A1*A2");
    EXPECT_EQ(Number(sheet, 1, 3), 6);
    CComPtr<IGrid> user(sheet);
    // Changed behind the add-in's back, then selected again.
    user->SetText(1, 1, CComVariant(L"4"));
    CComPtr<IGrid> other;
    grids->Add(CComBSTR(L"Other"), &other);
    other->put_Active(VARIANT_TRUE);
    user->put_Active(VARIANT_TRUE);
    EXPECT_EQ(Number(user, 1, 3), 12);
}

TEST_F(UserlistGridTest, TheWorkbookRoundTripKeepsTagsFormulasAndTheirResults)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    Type(1, 1, L"2");
    Type(1, 2, L"3");
    Type(1, 3, L"=A1+A2");
    FireFileSave();
    const std::vector<CComPtr<IGrid>> sheets = ReloadedUserSheets();
    ASSERT_EQ(sheets.size(), 1u);
    sheets[0]->SetText(1, 3, CComVariant(L""));
    ASSERT_EQ(Connect(addin), S_OK);
    ASSERT_EQ(addin->Frame().ownSheets.size(), 1u);
    sheets[0]->put_Active(VARIANT_TRUE);
    EXPECT_EQ(ReadSheetAttribute(sheets[0], L"Formulas"), L"1,3");
    EXPECT_EQ(Number(sheets[0], 1, 3), 5);
    (void)sheet;
}

// A document's formula the spreadsheet cannot read stays in its note and in the
// sheet's list through a selection, a save and the workbook's round trip.
TEST_F(UserlistGridTest, AnUnreadableDocumentFormulaSurvivesSelectionAndSave)
{
    CComPtr<IGrid> sheet;
    grids->Add(CComBSTR(L"Mine"), &sheet);
    WriteSheetAttribute(sheet, kProgIdAttribute, kUserlistsTag);
    WriteSheetAttribute(sheet, L"Formulas", L"1,2");
    sheet->SetText(1, 1, CComVariant(L"7"));
    sheet->put_Col(1);
    sheet->put_Row(2);
    sheet->put_CellNote(CComBSTR(L"(A1) Mod 2"));
    ASSERT_EQ(Connect(addin), S_OK);
    sheet->put_Active(VARIANT_TRUE);
    EXPECT_EQ(Number(sheet, 1, 2), 1);
    FireFileSave();
    EXPECT_EQ(ReadSheetAttribute(sheet, L"Formulas"), L"1,2");

    const std::vector<CComPtr<IGrid>> sheets = ReloadedUserSheets();
    ASSERT_EQ(sheets.size(), 1u);
    sheets[0]->SetText(1, 1, CComVariant(L"9"));
    ASSERT_EQ(Connect(addin), S_OK);
    sheets[0]->put_Active(VARIANT_TRUE);
    sheets[0]->put_Col(1);
    sheets[0]->put_Row(2);
    CComBSTR note;
    sheets[0]->get_CellNote(&note);
    EXPECT_EQ(std::wstring(note.m_str ? note.m_str : L""), L"(A1) Mod 2");
    EXPECT_EQ(Number(sheets[0], 1, 2), 1);
    FireFileSave();
    EXPECT_EQ(ReadSheetAttribute(sheets[0], L"Formulas"), L"1,2");
}

TEST_F(UserlistGridTest, ADocumentFormulaThatTriesToRunCodeLeavesAnEmptyCell)
{
    CComPtr<IGrid> sheet;
    grids->Add(CComBSTR(L"Hostile"), &sheet);
    WriteSheetAttribute(sheet, kProgIdAttribute, kUserlistsTag);
    WriteSheetAttribute(sheet, L"Formulas", L"1,1,1,2");
    const wchar_t* formulas[] = {L"CreateObject(\"WScript.Shell\").Run(\"rm -rf /\")", L"Eval(\"1+1\")"};
    for (LONG row = 1; row <= 2; ++row) {
        sheet->put_Col(1);
        sheet->put_Row(row);
        sheet->put_CellNote(CComBSTR(formulas[row - 1]));
        sheet->put_Formula(CComBSTR(formulas[row - 1]));
    }
    ASSERT_EQ(Connect(addin), S_OK);
    sheet->put_Active(VARIANT_TRUE);
    EXPECT_EQ(addin->CurrentSheet(), sheet.p);
    EXPECT_EQ(Cell(sheet, 1, 1), L"");
    // An unknown function is no code to run: at most the spreadsheet's own error shows.
    EXPECT_NE(Cell(sheet, 1, 2), L"2");
    EXPECT_NE(Number(sheet, 1, 2), 2);
}

TEST_F(UserlistGridTest, ControlKeysToggleTheBlockFromItsFirstCell)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    struct Case {
        SHORT key;
        HRESULT (IGrid::*put)(VARIANT_BOOL);
        HRESULT (IGrid::*get)(VARIANT_BOOL*);
    };
    const Case cases[] = {{L'B', &IGrid::put_FontBold, &IGrid::get_FontBold},
                          {L'I', &IGrid::put_FontItalic, &IGrid::get_FontItalic},
                          {L'U', &IGrid::put_FontUnderline, &IGrid::get_FontUnderline}};
    for (const Case& c : cases) {
        sheet->put_Col(2);
        sheet->put_Row(2);
        (sheet->*c.put)(VARIANT_TRUE);
        SelectBlock(sheet, 2, 2, 2, 2, 3, 3);
        const auto styled = [&](LONG col, LONG row) {
            sheet->put_Col(col);
            sheet->put_Row(row);
            VARIANT_BOOL value = VARIANT_FALSE;
            (sheet->*c.get)(&value);
            return value == VARIANT_TRUE;
        };
        Key(c.key, kControlShift);
        EXPECT_FALSE(styled(2, 2) || styled(3, 3) || styled(2, 3)) << c.key;
        Key(c.key, kControlShift);
        EXPECT_TRUE(styled(2, 2) && styled(3, 3) && styled(3, 2)) << c.key;
        // Without Control nothing changes.
        Key(c.key, 0);
        EXPECT_TRUE(styled(3, 3)) << c.key;
    }
}

TEST_F(UserlistGridTest, DeleteClearsTheBlockOnlyOutsideEditModeAndUnlistsTheCell)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    Type(1, 1, L"2");
    Type(2, 1, L"=A1*3");
    SelectBlock(sheet, 2, 1, 1, 1, 2, 1);
    sheet->put_EditMode(VARIANT_TRUE);
    Key(kDeleteKey, 0);
    EXPECT_EQ(Cell(sheet, 1, 1), L"2");
    EXPECT_TRUE(addin->FormulasOf(sheet).Cells().empty());
    Type(2, 1, L"=A1*3");
    sheet->put_EditMode(VARIANT_FALSE);
    SelectBlock(sheet, 2, 1, 1, 1, 2, 1);
    Key(kDeleteKey, 0);
    EXPECT_EQ(Cell(sheet, 1, 1), L"");
    EXPECT_EQ(Cell(sheet, 2, 1), L"");
    EXPECT_TRUE(addin->FormulasOf(sheet).Cells().empty());
}

TEST_F(UserlistGridTest, EnterKeepsTheCellInEditModeAndLeavesALoneEqualsSign)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    sheet->SetActiveCell(1, 1);
    sheet->SetText(1, 1, CComVariant(L"="));
    Key(kEnterKey, 0);
    VARIANT_BOOL editing = VARIANT_FALSE;
    sheet->get_EditMode(&editing);
    EXPECT_EQ(editing, VARIANT_TRUE);
    LONG action = -1;
    sheet->get_EditEnterAction(&action);
    EXPECT_EQ(action, 0);
    LONG col = 0, row = 0;
    sheet->get_ActiveCol(&col);
    sheet->get_ActiveRow(&row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
}

// A double-clicked cell opens with its text, a formula's cell with its formula, and Enter without typing keeps
// the cell as it was. Typing replaces a cell's text here too once the page's sheets have edited a cell, as the
// resources page does: the setting is the control's.
TEST_F(UserlistGridTest, ADoubleClickedCellLeftWithEnterKeepsItsValue)
{
    ASSERT_EQ(Connect(addin), S_OK);
    IGrid* sheet = AddSheet();
    Type(1, 1, L"Moving");
    Type(1, 2, L"12.5");
    Type(1, 3, L"=A2*2");
    sheet->put_EditModeReplace(VARIANT_TRUE);
    LONG handle = 0;
    ASSERT_EQ(control->get_SpreadHandle(&handle), S_OK);
    const HWND window = HandleFromLong<HWND>(handle);
    const struct {
        LONG row;
        const wchar_t* opened;
    } cases[] = {{1, L"Moving"}, {2, L"12.5"}, {3, L"=A2*2"}};
    for (const auto& c : cases) {
        const std::wstring shown = Cell(sheet, 1, c.row);
        const std::wstring formula = FormulaOf(sheet, 1, c.row);
        LONG x = 0, y = 0, width = 0, height = 0;
        sheet->GetCellPos(1, c.row, &x, &y, &width, &height);
        const QPoint centre((x + width / 2) / 15, (y + height / 2) / 15);
        rux::win::testing::SendClick(window, centre);
        rux::win::testing::SendMouse(window, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
        rux::win::testing::SendMouse(window, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        VARIANT_BOOL editing = VARIANT_FALSE;
        sheet->get_EditMode(&editing);
        ASSERT_EQ(editing, VARIANT_TRUE) << c.row;
        sheet->put_Col(1);
        sheet->put_Row(c.row);
        CComBSTR opened;
        sheet->get_Text(&opened);
        EXPECT_STREQ(opened.m_str, c.opened) << c.row;
        rux::win::testing::PressKeyInFocus(VK_RETURN);
        sheet->get_EditMode(&editing);
        EXPECT_EQ(editing, VARIANT_FALSE) << c.row;
        EXPECT_EQ(Cell(sheet, 1, c.row), shown) << c.row;
        EXPECT_EQ(FormulaOf(sheet, 1, c.row), formula) << c.row;
    }
}

TEST_F(UserlistGridTest, EveryKindOfCellOpensWithItsShownTextAndTakesWhatIsTypedInEveryWayAnEditEnds)
{
    const rux::test::LocaleScope english(EnglishUnitedStatesProfile());
    ASSERT_EQ(Connect(addin), S_OK);
    const double nan = std::nan("");
    CheckEveryCellAndEveryEnding(
        {
            {L"Moving", L"Moving", L"Packing", L"Packing", CellTypeEdit, nan},
            {L"12.5", L"12.5", L"13.5", L"13.5", CellTypeNumber, 13.5},
            {L"3/5/2007", L"3/5/2007", L"3/6/2007", L"3/6/2007", CellTypeDate, 39147},
            {L"$12.50", L"12.50", L"13.25", L"13.25", CellTypeCurrency, 13.25},
            {L"=A1*2", L"=A1*2", L"=A1*3", L"7.50", CellTypeNumber, 7.5},
        },
        L"2.5");
}

TEST_F(UserlistGridTest, UnderGermanSettingsDatesAndNumbersAreEditedAsTheyShow)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    ASSERT_EQ(Connect(addin), S_OK);
    const double nan = std::nan("");
    CheckEveryCellAndEveryEnding(
        {
            {L"Umzug", L"Umzug", L"Packen", L"Packen", CellTypeEdit, nan},
            {L"12,5", L"12,5", L"13,5", L"13,5", CellTypeNumber, 13.5},
            {L"05.03.2007", L"05.03.2007", L"06.03.2007", L"06.03.2007", CellTypeDate, 39147},
        },
        L"2,5");
}

TEST_F(UserlistGridTest, KeysAndCellsOfNoCurrentSheetAreLeftAlone)
{
    ASSERT_EQ(Connect(addin), S_OK);
    SHORT key = kDeleteKey;
    EXPECT_EQ(addin->SheetEventsForTests().KeyDown(&key, 0), S_FALSE);
    EXPECT_EQ(addin->SheetEventsForTests().EditMode(1, 1, 1, VARIANT_FALSE), S_FALSE);
    ValueStatusConstants status{};
    EXPECT_EQ(addin->SheetEventsForTests().CustomFunction(nullptr, 0, 1, 1, &status), S_FALSE);
}

} // namespace
} // namespace rux::sheets::tests
