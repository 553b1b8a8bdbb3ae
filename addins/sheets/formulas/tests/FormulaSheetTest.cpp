// Formulas typed into a real chart sheet: stored as note, formula and list
// entry, evaluated with the cells' values, and typed values typed by locale.

#include "addins/sheets/formulas/tests/FormulaSheetFixture.h"

#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <fstream>

namespace rux::formulas::tests {
namespace {

using FormulaSheetTest = FormulaSheetFixture;

// A shown number without the decimals its cell type adds ("2005.00" gives "2005").
std::wstring NumberPart(const std::wstring& shown)
{
    const std::size_t point = shown.find(L".00");
    return point != std::wstring::npos && point + 3 == shown.size() ? shown.substr(0, point) : shown;
}

TEST_F(FormulaSheetTest, TypedFormulaIsStoredAndShowsItsValue)
{
    PutNumber(1, 1, 2);
    PutNumber(1, 2, 3);
    Type(1, 3, L"=A1+A2");
    EXPECT_EQ(NoteOf(1, 3), L"A1+A2");
    EXPECT_EQ(FormulaOf(1, 3), L"A1+A2");
    EXPECT_EQ(cells.Text(), L"1,3");
    EXPECT_EQ(TextOf(1, 3), L"5.00"); // a Number cell, as its references are

    // Leaving edit mode without a change computes it again and keeps it listed once.
    editor->EnterEditMode(sheet, 1, 3);
    EXPECT_EQ(FormulaOf(1, 3), L"A1+A2");
    PutNumber(1, 1, 4);
    editor->LeaveEditMode(sheet, 1, 3, cells);
    EXPECT_EQ(TextOf(1, 3), L"7.00");
    EXPECT_EQ(cells.Text(), L"1,3");

    // A plain value typed over it drops the formula, the note and the list entry.
    Type(1, 3, L"8");
    EXPECT_EQ(TextOf(1, 3), L"8.00");
    EXPECT_EQ(NoteOf(1, 3), L"");
    EXPECT_EQ(FormulaOf(1, 3), L"");
    EXPECT_EQ(cells.Text(), L"");
}

TEST_F(FormulaSheetTest, ReferencesAndNamesAreReplacedByTheirValues)
{
    PutNumber(1, 1, 5);
    PutText(2, 1, L"abc");
    PutText(3, 1, L"25%");
    PutText(4, 1, L"it's \"x\"");
    names->SetParameter(CComBSTR(L"Rate"), CComBSTR(L"0.5"));
    names->SetParameter(CComBSTR(L"First"), CComBSTR(L"A1"));
    names->SetParameter(CComBSTR(L"Label"), CComBSTR(L"o'k"));
    const struct {
        const wchar_t* formula;
        const wchar_t* result;
    } cases[] = {
        {L"A1*2", L"10"},                            // a missing name is no name: the reference stays
        {L"A1 * 2", L"10"},                          // blanks around a reference
        {L"A1+B1", L""},                             // a number plus a text fails
        {L"A1&B1", L""},                             // one piece: unknown names, so Empty & Empty
        {L"C1*4", L"1"},                             // "25%" counts as 0.25
        {L"D1", L"it's \"x\""},                      // any text survives as a literal
        {L"A1*Rate", L"2.5"},   {L"First*2", L"10"}, // a name may stand for a reference
        {L"Label", L"o'k"},     {L"'a'", L"a"},      // typed single quotes open and close a text
        {L"Z99+1", L"1"},                            // an empty cell is Empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluator->EvaluateFormula(c.formula), c.result) << c.formula;
}

TEST_F(FormulaSheetTest, ResultTypeFollowsFunctionsAndCells)
{
    PutText(1, 1, L"abc");
    PutNumber(1, 2, 3);
    PutText(1, 3, L"25%");
    sheet->put_Col(1);
    sheet->put_Row(4);
    sheet->put_CellType(CellTypeCurrency);
    sheet->SetFloat(1, 4, 7);
    const struct {
        const wchar_t* formula;
        CellTypeConstants type;
    } cases[] = {
        {L"SUM(A1:A3)", CellTypeNumber}, {L"DATE(2005,1,1)", CellTypeDate},  {L"today()", CellTypeDate},
        {L"A1", CellTypeEdit},           {L"A2*2", CellTypeNumber},          {L"A3", CellTypeNumber},
        {L"A4+A2", CellTypeCurrency},    {L"PROJECTCOST()", CellTypeNumber}, {L"\"x\"", CellTypeEdit},
    };
    sheet->put_Col(7);
    sheet->put_Row(8);
    for (const auto& c : cases)
        EXPECT_EQ(evaluator->FormulaResultType(sheet, c.formula), c.type) << c.formula;
    LONG column = 0;
    LONG row = 0;
    sheet->get_Col(&column);
    sheet->get_Row(&row);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 8);

    // A typed SUM makes a Number cell whatever the cells hold.
    Type(2, 1, L"=SUM(A1:A3)");
    EXPECT_EQ(TypeOf(2, 1), CellTypeNumber);
}

TEST_F(FormulaSheetTest, TypedValuesTakeTheirTypeAndPercentStaysText)
{
    Type(2, 1, L"12.25");
    EXPECT_EQ(TypeOf(2, 1), CellTypeNumber);
    SHORT decimals = 0;
    sheet->get_TypeNumberDecPlaces(&decimals);
    EXPECT_EQ(decimals, 2);
    Type(2, 2, L"3/5/2007");
    EXPECT_EQ(TypeOf(2, 2), CellTypeDate);
    Type(2, 3, L"25%");
    EXPECT_EQ(TypeOf(2, 3), CellTypeEdit);
    EXPECT_EQ(TextOf(2, 3), L"25%");
    // A minus stays the amount's sign; letters around an amount keep what was typed.
    Type(3, 1, L"-$5");
    EXPECT_EQ(TypeOf(3, 1), CellTypeCurrency);
    EXPECT_EQ(evaluator->EvaluateFormula(L"C1*2"), L"-10");
    Type(3, 2, L"abc$12.50");
    EXPECT_EQ(TypeOf(3, 2), CellTypeEdit);
    EXPECT_EQ(TextOf(3, 2), L"abc$12.50");
    // Blanks inside a number keep it text.
    Type(3, 3, L"1 2");
    EXPECT_EQ(TypeOf(3, 3), CellTypeEdit);
    EXPECT_EQ(TextOf(3, 3), L"1 2");
    // A formula reading it gets 0.25 (the spreadsheet shows its own value for the cell).
    EXPECT_EQ(evaluator->EvaluateFormula(L"B3*4"), L"1");
}

// Functions the spreadsheet does not know leave its error mark; the evaluator's
// text takes its place where the evaluator computes the formula. The formula
// stays in the note and the list, so selecting the sheet computes it again.
TEST_F(FormulaSheetTest, TheEvaluatorsTextReplacesTheSpreadsheetsErrorMark)
{
    PutNumber(1, 1, 38353); // 1 January 2005
    const struct {
        const wchar_t* formula;
        const wchar_t* shown;
    } cases[] = {
        {L"YEAR(A1)", L"2005"},                                  // both know it
        {L"DAY(A1)", L"1"},           {L"CDbl(A1)+1", L"38354"}, // only the evaluator knows it
        {L"CDbl(MONTH(A1))*2", L"2"}, {L"A1/0", L"#DIV/0!"},     // the evaluator fails too: the mark stays
    };
    LONG row = 1;
    for (const auto& c : cases) {
        Type(2, row, std::wstring(L"=") + c.formula);
        EXPECT_EQ(NumberPart(TextOf(2, row)), c.shown) << c.formula;
        EXPECT_EQ(NoteOf(2, row), c.formula);
        ++row;
    }
    EXPECT_EQ(cells.Text(), L"2,1,2,2,2,3,2,4,2,5");
    PutNumber(1, 1, 38717); // 31 December 2005
    Recalculate();
    EXPECT_EQ(NumberPart(TextOf(2, 2)), L"31");
    EXPECT_EQ(NoteOf(2, 2), L"DAY(A1)");
    EXPECT_EQ(cells.Text(), L"2,1,2,2,2,3,2,4,2,5");
}

// A document may hold formulas in the evaluator's language that the spreadsheet
// cannot read: they are computed by the evaluator and kept however often the
// sheet is selected; a value the user types over one replaces it.
TEST_F(FormulaSheetTest, AFormulaTheSpreadsheetCannotReadIsKept)
{
    PutNumber(1, 1, 7);
    const struct {
        const wchar_t* formula;
        const wchar_t* shown;
    } cases[] = {
        {L"(A1) Mod 2", L"1"}, // blanks separate nothing: the reference in brackets
        {L"(A1) \\ 2", L"3"},
        {L"#1/1/2005#", L"1/1/2005"},
    };
    LONG row = 1;
    for (const auto& c : cases) {
        sheet->put_Col(2);
        sheet->put_Row(row);
        sheet->put_CellNote(CComBSTR(c.formula));
        sheet->put_Formula(CComBSTR(c.formula)); // refused
        cells.Add({2, row++});
    }
    for (int selection = 0; selection < 2; ++selection) {
        Recalculate();
        row = 1;
        for (const auto& c : cases) {
            EXPECT_EQ(NoteOf(2, row), c.formula) << selection;
            EXPECT_EQ(NumberPart(TextOf(2, row)), c.shown) << c.formula;
            ++row;
        }
        EXPECT_EQ(cells.Text(), L"2,1,2,2,2,3");
    }
    Type(2, 1, L"5");
    EXPECT_EQ(NoteOf(2, 1), L"");
    EXPECT_EQ(cells.Text(), L"2,2,2,3");
}

// A document's formula is evaluated, never run: one that would create an object
// or call a function the evaluator does not know leaves an empty cell and
// touches nothing.
TEST_F(FormulaSheetTest, DocumentFormulasRunNoCode)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "formulas-run-no-code";
    std::filesystem::create_directories(folder);
    const std::filesystem::path victim = folder / "keep.txt";
    std::ofstream(victim) << "kept";
    const std::filesystem::path made = folder / "made.txt";
    const std::wstring formulas[] = {
        L"CreateObject(\"Scripting.FileSystemObject\").DeleteFile(\"" + victim.wstring() + L"\")",
        L"CreateObject(\"WScript.Shell\")",
        L"Shell(\"touch " + made.wstring() + L"\")",
        L"1)\r\nCreateObject(\"WScript.Shell\").Run(\"touch " + made.wstring() + L"\"",
    };
    // As a document holds them: note, spreadsheet formula and list entry.
    LONG row = 1;
    for (const std::wstring& formula : formulas) {
        sheet->put_Col(1);
        sheet->put_Row(row);
        sheet->put_CellNote(CComBSTR(std::wstring_view(formula)));
        sheet->put_Formula(CComBSTR(std::wstring_view(formula)));
        cells.Add({1, row++});
    }
    Recalculate();
    // Empty where the spreadsheet refuses the formula, else its own error mark.
    for (LONG r = 1; r < row; ++r) {
        const std::wstring shown = TextOf(1, r);
        EXPECT_TRUE(shown.empty() || shown[0] == L'#') << r << ": " << std::string(shown.begin(), shown.end());
    }
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_FALSE(std::filesystem::exists(made));
    // Evaluation goes on as before afterwards.
    PutNumber(2, 1, 4);
    EXPECT_EQ(evaluator->EvaluateFormula(L"B1*B1"), L"16");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace rux::formulas::tests
