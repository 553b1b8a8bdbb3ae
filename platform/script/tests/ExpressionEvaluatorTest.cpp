// The expression language as a table: each expression with the text CStr gives
// of its value, or the number of the error it raises.

#include "platform/script/ExpressionEvaluator.h"

#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/ProfileLocale.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace rux::script {
namespace {

struct Case {
    const wchar_t* expression;
    const wchar_t* text; // null when an error is expected
    LONG error = 0;
};

// 2007-03-05 14:30 as the evaluator's clock.
double FixedNow()
{
    SYSTEMTIME t{};
    t.wYear = 2007, t.wMonth = 3, t.wDay = 5, t.wHour = 14, t.wMinute = 30;
    DATE date = 0;
    SystemTimeToVariantTime(&t, &date);
    return date;
}

class ExpressionEvaluatorTest : public ::testing::Test {
protected:
    // Texts are read as numbers and dates in the user's locale: fix it to the C one.
    void SetUp() override { SetCurrentLocale(std::make_shared<ProfileLocale>(EnglishUnitedStatesProfile())); }
    void TearDown() override { SetCurrentLocale(nullptr); }

    void Check(const Case& c) const
    {
        SCOPED_TRACE(c.expression);
        try {
            const std::wstring text = evaluator.Evaluate(std::wstring_view(c.expression)).ToText();
            ASSERT_NE(c.text, nullptr) << "expected error " << c.error << ", got a value";
            EXPECT_EQ(text, c.text);
        } catch (const ScriptError& error) {
            ASSERT_EQ(c.text, nullptr) << "unexpected error " << error.number;
            EXPECT_EQ(error.number, c.error);
        }
    }

    ExpressionEvaluator evaluator{&FixedNow};
};

TEST_F(ExpressionEvaluatorTest, OperatorsAndPrecedence)
{
    const Case cases[] = {
        {L"1+2*3", L"7"},
        {L"(1+2)*3", L"9"},
        {L"10/4", L"2.5"},
        {L"1/3", L"0.333333333333333"},
        {L"0.1+0.2", L"0.3"},
        {L"7\\2", L"3"},
        {L"-7\\2", L"-3"},
        {L"7 mod 3", L"1"},
        {L"-7 Mod 3", L"-1"},
        {L"2.5\\1", L"2"}, // whole division rounds its operands halves to even
        {L"3.5\\1", L"4"},
        {L"2^3^2", L"64"}, // left to right
        {L"-2^2", L"-4"},  // the sign binds looser than ^
        {L"2^-2", L"0.25"},
        {L"--3", L"3"},
        {L"1+2=3", L"True"},
        {L"2<1", L"False"},
        {L"1<>1", L"False"},
        {L"3>=3", L"True"},
        {L"1E16", L"1E+16"},
        {L".5*2", L"1"},
        {L"1 & 2", L"12"},
        {L"2*3 & 4", L"64"}, // & binds looser than arithmetic
        {L"10 - 2 - 3", L"5"},
        {L"1/0", nullptr, 11},
        {L"0/0", nullptr, 6},
        {L"5 Mod 0", nullptr, 11},
        {L"3000000000 \\ 2", nullptr, 6},
        {L"(-8)^0.5", nullptr, 5},
        {L"10^400", nullptr, 6},
    };
    for (const Case& c : cases)
        Check(c);
}

// Number literals are syntax: a point whatever the C library's number locale says.
TEST_F(ExpressionEvaluatorTest, LiteralsReadTheirPointUnderADecimalComma)
{
    const rux::testlocale::ScopedDecimalCommaLocale german;
    ASSERT_TRUE(german.Active()) << german.Why();
    const Case cases[] = {{L"1.5*2", L"3"}, {L"0.25+0.25", L"0.5"}, {L"2.5E1", L"25"}};
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ExpressionEvaluatorTest, TextsAndEmpty)
{
    const Case cases[] = {
        {L"\"abc\"", L"abc"},
        {L"\"say \"\"hi\"\"\"", L"say \"hi\""},
        {L"\"it's\" & \"\"", L"it's"},
        {L"\"a\" + \"b\"", L"ab"},
        {L"\"5\" + 2", L"7"}, // a numeric text adds
        {L"\"5\" & 2", L"52"},
        {L"\"abc\" + 5", nullptr, 13},
        {L"\"abc\" * 1", nullptr, 13},
        {L"\"b\" > \"a\"", L"True"},
        {L"\"B\" > \"a\"", L"False"}, // characters, not letters, are compared
        {L"5 < \"1\"", L"True"},      // a number is less than a text
        {L"A1 & B1", L""},            // unknown names are Empty
        {L"A1 + 1", L"1"},
        {L"A1 = 0", L"True"},
        {L"A1 = \"\"", L"True"},
        {L"Empty & \"x\"", L"x"},
        {L"True", L"True"},
        {L"-True", L"1"},
        {L"\"open", nullptr, 1033},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ExpressionEvaluatorTest, DatesAndFunctions)
{
    const Case cases[] = {
        {L"#3/5/2007#", L"3/5/2007"},
        {L"#2007-03-05 14:30#", L"3/5/2007 2:30:00 PM"},
        {L"#3/5/2007# + 1", L"3/6/2007"},
        {L"#3/6/2007# - #3/5/2007#", L"1"},
        {L"#1:30 PM#", nullptr, 1002}, // a time needs its date here
        {L"#2/30/2007#", nullptr, 1002},
        {L"Day(#3/5/2007#)", L"5"},
        {L"Month(\"3/5/2007\")", L"3"}, // a text is read as a date in the user's locale
        {L"Year(#3/5/2007#)", L"2007"},
        {L"Weekday(#3/5/2007#)", L"2"}, // a Monday, Sunday first
        {L"Weekday(#3/5/2007#, 2)", L"1"},
        {L"Date", L"3/5/2007"},
        {L"Date()", L"3/5/2007"},
        {L"DateDiff(\"d\", #3/5/2007#, #3/15/2007#)", L"10"},
        {L"DateDiff(\"m\", #1/31/2007#, #2/1/2007#)", L"1"},
        {L"DateDiff(\"yyyy\", #12/31/2006#, #1/1/2007#)", L"1"},
        {L"DateDiff(\"w\", #3/5/2007#, #3/18/2007#)", L"1"},
        {L"DateDiff(\"ww\", #3/3/2007#, #3/4/2007#)", L"1"}, // Saturday to Sunday crosses a week
        {L"DateDiff(\"h\", #3/5/2007#, #3/6/2007 1:00#)", L"25"},
        {L"DateDiff(\"x\", #3/5/2007#, #3/6/2007#)", nullptr, 5},
        {L"DateDiff(\"d\", #3/5/2007#)", nullptr, 450},
        {L"CStr(2.50)", L"2.5"},
        {L"CDbl(\"1.25\") * 2", L"2.5"},
        {L"CDbl(\"x\")", nullptr, 13},
        {L"Int(-2.5)", L"-3"},
        {L"Abs(-4)", L"4"},
        {L"Round(2.5)", L"2"},
        {L"Round(3.5)", L"4"},
        {L"Round(1.2345, 2)", L"1.23"},
        {L"Round(1, -1)", nullptr, 5},
        {L"ROUND(abs(-1.5))", L"2"},
        {L"Day", nullptr, 450},
    };
    for (const Case& c : cases)
        Check(c);
}

// A formula from someone else's document is only ever an expression: statements,
// objects, unknown functions and oversized input are refused, and nothing runs.
TEST_F(ExpressionEvaluatorTest, RefusesWhatIsNoExpression)
{
    const Case cases[] = {
        {L"CreateObject(\"WScript.Shell\").Run(\"sh\")", nullptr, 1002},
        {L"CreateObject(\"WScript.Shell\")", nullptr, 13},
        {L"GetObject(\"x\")", nullptr, 13},
        {L"Execute(\"x = 1\")", nullptr, 13},
        {L"SUM(1, 2)", nullptr, 13}, // the spreadsheet's functions are not the evaluator's
        {L"x.Run", nullptr, 1002},
        {L"1 : MsgBox 1", nullptr, 1002},
        {L"Dim x", nullptr, 1002},
        {L"1) : CreateObject(\"x\"", nullptr, 1002},
        {L"1 ' comment", nullptr, 1002},
        {L"1 And 2", nullptr, 1002},
        {L"A1:A3", nullptr, 1002},
        {L"", nullptr, 1002},
        {L"(1", nullptr, 1002},
        {L"1 +", nullptr, 1002},
        {L"#3/5", nullptr, 1002},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(ExpressionEvaluatorTest, BoundsNestingLengthAndSize)
{
    const auto errorOf = [this](const std::wstring& text) -> LONG {
        try {
            evaluator.Evaluate(std::wstring_view(text));
            return 0;
        } catch (const ScriptError& error) {
            return error.number;
        }
    };
    const auto nested = [](int depth) { return std::wstring(depth, L'(') + L"1" + std::wstring(depth, L')'); };
    EXPECT_EQ(errorOf(nested(kMaxExpressionDepth - 1)), 0);
    EXPECT_EQ(errorOf(nested(kMaxExpressionDepth + 1)), 28);
    EXPECT_EQ(errorOf(std::wstring(10000, L'-') + L"1"), 28);
    EXPECT_EQ(errorOf(L"Abs(" + nested(kMaxExpressionDepth) + L")"), 28);

    std::wstring sum = L"1";
    while (sum.size() < 9000)
        sum += L"+1";
    EXPECT_EQ(errorOf(sum), 28); // over the node bound
    EXPECT_EQ(errorOf(L"\"" + std::wstring(kMaxExpressionLength, L'x') + L"\""), 28);
    // A literal of many digits overflows; it does not wrap or hang.
    EXPECT_EQ(errorOf(L"1" + std::wstring(400, L'0')), 6);
    EXPECT_EQ(errorOf(L"#99999/1/1#"), 1002);
}

} // namespace
} // namespace rux::script
