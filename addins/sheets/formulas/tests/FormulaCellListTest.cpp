// The "Formulas" list as read and written, and the text helpers of evaluation.

#include "addins/sheets/formulas/FormulaCellList.h"
#include "addins/sheets/formulas/FormulaText.h"

#include <gtest/gtest.h>

namespace rux::formulas {
namespace {

TEST(FormulaCellListTest, ReadsPairsAndWritesThemBack)
{
    const struct {
        const wchar_t* stored;
        const wchar_t* rewritten;
    } cases[] = {
        {L"3,2,5,10", L"3,2,5,10"},
        {L"2,3,,4,5", L"2,3,4,5"}, // empty fields are skipped
        {L"3,2,5", L"3,2"},        // a lone column at the end is lost
        {L"x,1", L"0,1"},          // a field that is no number counts as 0
        {L",,", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormulaCellList::Parse(c.stored).Text(), c.rewritten) << c.stored;
}

TEST(FormulaCellListTest, AddMovesACellToTheEndAndRemoveDropsIt)
{
    FormulaCellList list = FormulaCellList::Parse(L"1,1,2,2");
    EXPECT_FALSE(list.Changed());
    list.Add({1, 1});
    EXPECT_EQ(list.Text(), L"2,2,1,1");
    EXPECT_TRUE(list.Changed());
    list.Remove({2, 2});
    list.Remove({9, 9});
    EXPECT_EQ(list.Text(), L"1,1");
    list.Add({3, 4});
    list.KeepOnly([](FormulaCell cell) { return cell.column == 3; });
    EXPECT_EQ(list.Text(), L"3,4");
}

TEST(FormulaTextTest, PercentagesNumbersAndLiterals)
{
    const struct {
        const wchar_t* text;
        const wchar_t* number;
        bool percent;
    } percents[] = {
        {L"25%", L"0.25", true},   {L"100%", L"1", true}, {L"2.5%", L"2.5%", false},
        {L"x25%", L"x25%", false}, {L"%", L"%", false},   {L"", L"", false},
    };
    for (const auto& c : percents) {
        bool percent = !c.percent;
        EXPECT_EQ(PercentToNumber(c.text, &percent), c.number) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
    }
    // Any text survives as a literal: quotes inside are doubled, single quotes kept.
    const struct {
        const wchar_t* text;
        const wchar_t* literal;
    } literals[] = {
        {L"5", L"5"},
        {L" 2.5 ", L" 2.5 "},
        {L"abc", L"\"abc\""},
        {L"", L"\"\""},
        {L"it's \"x\"", L"\"it's \"\"x\"\"\""},
    };
    for (const auto& c : literals)
        EXPECT_EQ(QuoteIfText(c.text), c.literal) << c.text;

    EXPECT_EQ(FindOperator(L"A1+B1", 0), 2u);
    EXPECT_EQ(FindOperator(L"A1&B1 = 2^3", 0), std::wstring_view::npos);
    EXPECT_EQ(FindOperator(L"SUM(A1:A3)", 4), 6u);

    // The spreadsheet's error marks, and texts that only look a little like them.
    for (const wchar_t* mark : {L"#NAME?", L"#DIV/0!", L"#VALUE!", L"#CIRC!"})
        EXPECT_TRUE(IsErrorMark(mark)) << mark;
    for (const wchar_t* text : {L"", L"#", L"#!", L"#name?", L"# NAME?", L"#1/1/2005#", L"NAME?", L"#NAME"})
        EXPECT_FALSE(IsErrorMark(text)) << text;
}

} // namespace
} // namespace rux::formulas
