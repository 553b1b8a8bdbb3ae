// Formulas against a workbook: operators, functions, references, errors and cycles.

#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/spread/formulas/FormulaParser.h"
#include "platform/spread/workbook/Workbook.h"

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

struct FormulaCase {
    const wchar_t* formula;
    const wchar_t* expected; // the text the cell shows
};

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        workbook.SetSheetCount(2);
        workbook.SheetAt(1).SetName(L"Costs");
        workbook.SetCellValue(0, 1, 1, CellValue::FromNumber(2));    // A1
        workbook.SetCellValue(0, 1, 2, CellValue::FromNumber(3));    // A2
        workbook.SetCellValue(0, 1, 3, CellValue::FromText(L"x"));   // A3
        workbook.SetCellValue(0, 2, 1, CellValue::FromNumber(-1.5)); // B1
        workbook.SetCellValue(1, 3, 2, CellValue::FromNumber(40));   // Costs!C2
    }

    std::wstring Evaluate(const std::wstring& formula)
    {
        std::wstring error;
        if (!workbook.SetCellFormula(0, 10, 10, formula, &error))
            return L"parse error";
        return workbook.TextAt(0, 10, 10);
    }

    Workbook workbook;
};

TEST_F(FormulaTest, EvaluatesTableOfFormulas)
{
    const FormulaCase cases[] = {
        {L"1+2*3", L"7"},
        {L"(1+2)*3", L"9"},
        {L"2^3^2", L"64"},
        {L"-A1+10", L"8"},
        {L"50%", L"0.5"},
        {L"A1*A2", L"6"},
        {L"$A$1+a2", L"5"},
        {L"SUM(A1:B2)", L"3.5"},
        {L"sum(A1:A3)", L"5"},
        {L"MIN(A1:B1)", L"-1.5"},
        {L"MAX(A1,A2,7)", L"7"},
        {L"AVERAGE(A1:A2)", L"2.5"},
        {L"COUNT(A1:A3)", L"2"},
        {L"COUNTA(A1:A3)", L"3"},
        {L"IF(A1>A2,\"big\",\"small\")", L"small"},
        {L"IF(A1<>2;1;0)", L"0"},
        {L"ROUND(2.675,2)", L"2.68"},
        {L"ROUND(-2.5,0)", L"-3"},
        {L"ROUNDDOWN(2.99,1)", L"2.9"},
        {L"ABS(B1)", L"1.5"},
        {L"INT(-1.5)", L"-2"},
        {L"MOD(7,3)", L"1"},
        {L"AND(1,A1>1)", L"TRUE"},
        {L"OR(0,NOT(1))", L"FALSE"},
        {L"\"a\"&A1&\"\"\"\"", L"a2\""},
        {L"\"abc\"=\"ABC\"", L"TRUE"},
        {L"Costs!C2+1", L"41"},
        {L"'Costs'!C2*2", L"80"},
        {L"LEN(\"four\")", L"4"},
        {L"Z99", L"0"},
        {L"1/0", L"#DIV/0!"},
        {L"A3+1", L"#VALUE!"},
        {L"SUM(A1,A3)", L"#VALUE!"},
        {L"Nowhere!A1", L"#REF!"},
        {L"UNKNOWNFN(1)", L"#NAME?"},
        {L"undefinedname+1", L"#NAME?"},
        {L"SQRT(-1)", L"#NUM!"},
        {L"DATE(2005,1,1)", L"38353"},
        {L"DATE(2005,13,1)", L"38718"},
        {L"DAY(DATE(2005,3,0))", L"28"},
        {L"YEAR(38353.75)", L"2005"},
        {L"MONTH(38718)", L"1"},
        {L"WEEKDAY(38353)", L"7"},
        {L"WEEKDAY(38354)", L"1"},
        {L"YEAR(A3)", L"#VALUE!"},
        {L"DATE(1E300,1,1)", L"#NUM!"},
        {L"TODAY(1)", L"#VALUE!"},
        {L"#DIV/0!+1", L"#DIV/0!"},
    };
    for (const FormulaCase& item : cases)
        EXPECT_EQ(Evaluate(item.formula), item.expected) << "formula: " << std::wstring(item.formula).size();
}

// TODAY is the day number of the local date; read around it so a midnight between does not matter.
// A formula is stored: its numbers have a point whatever the user's locale, while the results show the user's
// decimal mark and texts typed with it count as numbers.
TEST_F(FormulaTest, UnderADecimalCommaLiteralsKeepThePointAndResultsShowTheComma)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    workbook.SetCellValue(0, 3, 1, CellValue::FromText(L"1,5")); // C1
    const FormulaCase cases[] = {
        {L"1.5*2", L"3"}, {L"0.25+A1", L"2,25"}, {L"ROUND(2.675,2)", L"2,68"},
        {L"C1*2", L"3"},  {L"A1&\"\"", L"2"},    {L"B1&\"\"", L"-1,5"},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(Evaluate(c.formula), c.expected) << std::wstring(c.formula).size();
}

TEST_F(FormulaTest, TodayIsTheLocalDaysNumber)
{
    auto today = [] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
        DOUBLE date = 0.0;
        SystemTimeToVariantTime(&now, &date);
        return std::to_wstring(static_cast<long>(date));
    };
    const std::wstring before = today();
    const std::wstring shown = Evaluate(L"TODAY()");
    EXPECT_TRUE(shown == before || shown == today()) << shown;
}

TEST_F(FormulaTest, RefusesFormulasThatDoNotParseAndKeepsTheCell)
{
    workbook.SetCellValue(0, 5, 5, CellValue::FromNumber(9));
    const wchar_t* broken[] = {L"1+", L"SUM(1,", L"(1", L"\"open", L"A1:", L"1 2", L"#BOGUS", L"Costs!", L"$$A1"};
    for (const wchar_t* formula : broken) {
        std::wstring error;
        EXPECT_FALSE(workbook.SetCellFormula(0, 5, 5, formula, &error)) << error.size();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(workbook.TextAt(0, 5, 5), L"9");
    }
}

TEST_F(FormulaTest, CyclesGiveAnErrorValue)
{
    std::wstring error;
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 1, L"D2+1", &error)); // D1
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 2, L"D1+1", &error)); // D2
    EXPECT_EQ(workbook.TextAt(0, 4, 1), L"#CIRC!");
    EXPECT_EQ(workbook.TextAt(0, 4, 2), L"#CIRC!");
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 3, L"SUM(D1:D3)", &error)); // refers to itself through a range
    EXPECT_EQ(workbook.TextAt(0, 4, 3), L"#CIRC!");
    ASSERT_TRUE(workbook.SetCustomName(L"LOOP", L"LOOP+1", &error));
    EXPECT_EQ(Evaluate(L"LOOP"), L"#CIRC!");
    // Breaking the cycle brings real values back.
    workbook.SetCellValue(0, 4, 2, CellValue::FromNumber(5));
    EXPECT_EQ(workbook.TextAt(0, 4, 1), L"6");
}

TEST_F(FormulaTest, DependentsFollowChangesThroughChainsAndRanges)
{
    std::wstring error;
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 1, L"A1*10", &error));         // C1
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 2, L"SUM(C1,A1:A2)", &error)); // C2
    EXPECT_EQ(workbook.TextAt(0, 3, 2), L"25");
    workbook.SetCellValue(0, 1, 1, CellValue::FromNumber(4));
    EXPECT_EQ(workbook.TextAt(0, 3, 2), L"47");
    workbook.SetAutoCalc(false);
    workbook.SetCellValue(0, 1, 2, CellValue::FromNumber(100));
    EXPECT_EQ(workbook.TextAt(0, 3, 2), L"47");
    workbook.RecalcAll();
    EXPECT_EQ(workbook.TextAt(0, 3, 2), L"144");
}

TEST_F(FormulaTest, LongChainsEvaluateWithoutDeepRecursion)
{
    workbook.SheetAt(0).SetMaxRows(50000);
    workbook.SetAutoCalc(false);
    std::wstring error;
    for (int row = 2; row <= 50000; ++row)
        ASSERT_TRUE(workbook.SetCellFormula(0, 6, row, L"F" + std::to_wstring(row - 1) + L"+1", &error));
    workbook.SetCellValue(0, 6, 1, CellValue::FromNumber(1));
    workbook.RecalcAll();
    EXPECT_EQ(workbook.TextAt(0, 6, 50000), L"50000");
}

TEST_F(FormulaTest, CustomNamesStandForExpressions)
{
    std::wstring error;
    ASSERT_TRUE(workbook.SetCustomName(L"Rate", L"Costs!C2/100", &error));
    EXPECT_EQ(Evaluate(L"rate*A2"), L"1.2");
    ASSERT_TRUE(workbook.SetCustomName(L"RATE", L"0.5", &error));
    EXPECT_EQ(workbook.TextAt(0, 10, 10), L"1.5");
    EXPECT_FALSE(workbook.SetCustomName(L"Bad", L"1+", &error));
}

TEST_F(FormulaTest, ReferencesFollowInsertedAndDeletedRowsAndColumns)
{
    std::wstring error;
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 5, L"A1+SUM(A1:A2)", &error)); // C5
    ASSERT_TRUE(workbook.SetCellFormula(1, 1, 1, L"Sheet1!A2*2", &error));   // Costs!A1
    workbook.InsertRows(0, 1, 2);
    EXPECT_EQ(workbook.SheetAt(0).Find(3, 7)->Formula(), L"A3+SUM(A3:A4)");
    EXPECT_EQ(workbook.SheetAt(1).Find(1, 1)->Formula(), L"Sheet1!A4*2");
    EXPECT_EQ(workbook.TextAt(0, 3, 7), L"7");
    workbook.DeleteRows(0, 3, 1); // deletes the old A1
    EXPECT_EQ(workbook.SheetAt(0).Find(3, 6)->Formula(), L"#REF!+SUM(A3:A3)");
    workbook.InsertCols(0, 1, 1);
    EXPECT_EQ(workbook.SheetAt(1).Find(1, 1)->Formula(), L"Sheet1!B3*2");
    EXPECT_EQ(workbook.TextAt(1, 1, 1), L"6");
}

// Row and column edits pass over the formulas the workbook knows of, not over every cell: after a
// series of edits, including formulas cleared, written straight into the sheet and pushed off its
// end, each formula reads what a pass over every cell finds, and changes still reach its dependents.
TEST_F(FormulaTest, RowAndColumnEditsAgreeWithAPassOverEveryCell)
{
    std::wstring error;
    Sheet& sheet = workbook.SheetAt(0);
    sheet.SetMaxRows(40);
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 1, L"A1*10", &error));         // C1
    ASSERT_TRUE(workbook.SetCellFormula(0, 3, 2, L"SUM(C1,A1:A2)", &error)); // C2
    ASSERT_TRUE(workbook.SetCellFormula(0, 2, 10, L"SUM(A2:A3)", &error));   // B10
    ASSERT_TRUE(workbook.SetCellFormula(0, 4, 30, L"C2+Costs!C2", &error));  // D30
    ASSERT_TRUE(workbook.SetCellFormula(0, 5, 5, L"A2", &error));            // E5, cleared below
    ASSERT_TRUE(workbook.SetCellFormula(1, 2, 2, L"Sheet1!A2*2", &error));   // Costs!B2
    workbook.SetCellValue(0, 5, 5, CellValue::FromNumber(9));
    // Written into the sheet directly, then announced.
    Cell& direct = sheet.At(6, 3); // F3
    direct.Extra().formula = L"A1+A2";
    direct.FindExtra()->tree = FormulaTree(ParseFormula(L"A1+A2").tree);
    workbook.FormulasChanged();

    workbook.InsertRows(0, 2, 3);                             // A2 moves to A5
    workbook.InsertCols(0, 2, 1);                             // C becomes D
    workbook.InsertRows(0, 20, 15);                           // D30, now E33, falls off the 40-row sheet
    workbook.DeleteRows(0, 1, 1);                             // A1 and the formula of C1, now D1, go
    workbook.SetCellValue(0, 1, 4, CellValue::FromNumber(7)); // the old A2

    struct Expected {
        int sheet;
        std::int32_t col, row;
        const wchar_t* formula;
        const wchar_t* text;
    };
    const Expected expected[] = {
        {0, 4, 4, L"SUM(#REF!,A1:A4)", L"#REF!"}, // C2
        {0, 3, 12, L"SUM(A4:A5)", L"7"},          // B10
        {0, 7, 5, L"#REF!+A4", L"#REF!"},         // F3
        {0, 6, 7, L"", L"9"},                     // E5
        {1, 2, 2, L"Sheet1!A4*2", L"14"},         // Costs!B2
    };
    for (const Expected& cell : expected) {
        SCOPED_TRACE(cell.formula);
        const Cell* found = workbook.SheetAt(cell.sheet).Find(cell.col, cell.row);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Formula(), cell.formula);
        EXPECT_EQ(workbook.TextAt(cell.sheet, cell.col, cell.row), cell.text);
    }
    bool columnEHolds = false; // the formula that fell off the sheet came to column E
    sheet.ForEachCell([&](std::int32_t col, std::int32_t, const Cell& cell) {
        columnEHolds = columnEHolds || (col == 5 && (cell.HasFormula() || cell.HasValue()));
    });
    EXPECT_FALSE(columnEHolds);

    auto snapshot = [&] {
        std::vector<std::wstring> seen;
        for (int index = 0; index < workbook.SheetCount(); ++index)
            workbook.SheetAt(index).ForEachCell([&](std::int32_t col, std::int32_t row, const Cell& cell) {
                seen.push_back(std::to_wstring(col) + L"," + std::to_wstring(row) + L" " + cell.Formula() + L" " +
                               workbook.TextAt(index, col, row));
            });
        return seen;
    };
    const std::vector<std::wstring> incremental = snapshot();
    workbook.FormulasChanged();
    EXPECT_EQ(incremental, snapshot());
    // What each formula reads was recorded again at its new place.
    workbook.SetCellValue(0, 1, 5, CellValue::FromNumber(1));
    workbook.SetCellValue(0, 1, 4, CellValue::FromNumber(10));
    EXPECT_EQ(workbook.TextAt(0, 3, 12), L"11");
    EXPECT_EQ(workbook.TextAt(1, 2, 2), L"20");
}

} // namespace
} // namespace rux::spread
