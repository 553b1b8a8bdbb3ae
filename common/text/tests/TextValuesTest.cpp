// Reading numbers, flags and colours from text, and rewriting line breaks.

#include "common/text/TextValues.h"
#include "common/text/LineBreaks.h"
#include "common/text/NumberTexts.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

namespace rux::common::tests {

namespace {

// A start value that no row below stores, so finding it afterwards shows that nothing was written.
constexpr LONG Untouched = 777;

// The leading number is stored even when the text is refused, so "42x" and "4 2" leave 42 and 4
// behind. Numbers beyond 32 bits are accepted and stop at the nearest limit. A zero result is
// accepted for "0" but not for "-0", nor for text without a number.
TEST(TextValuesTest, ParseIntegerAcceptsOnlyAWholeNumberAndStoresTheLeadingNumber)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        LONG stored;
    } cases[] = {
        {L"  42 ", true, 42},
        {L"\t-17\t", true, -17},
        {L"0", true, 0},
        {L"+8", true, 8},
        {L"42x", false, 42},
        {L"", false, 0},
        {L"-0", false, 0},
        {L"x1", false, 0},
        {L"4 2", false, 4},
        {L"99999999999", true, 2147483647},
        {L"-99999999999", true, -2147483647 - 1},
    };
    for (const auto& row : cases) {
        LONG value = Untouched;
        EXPECT_EQ(ParseInteger(row.text, value), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_EQ(value, row.stored) << ::testing::PrintToString(row.text);
    }
    LONG value = Untouched;
    // Null leaves the value alone, while an empty text stores 0.
    EXPECT_FALSE(ParseInteger(nullptr, value));
    EXPECT_EQ(value, Untouched);
}

// As with integers, a refused text still stores what was read: "1,5" stops at the comma and leaves
// 1. A text that gives no finite number stores 0. Zero is accepted as "0.0" but refused as ".0",
// which does not begin with the digit 0.
TEST(TextValuesTest, ParseDoubleReadsTheCLocaleFormAndRefusesNonFiniteValues)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        double stored;
    } cases[] = {
        {L".5", true, 0.5}, {L"1e3", true, 1000}, {L" 2.25\t", true, 2.25}, {L"0.0", true, 0}, {L".0", false, 0},
        {L"1,5", false, 1}, {L"inf", false, 0},   {L"nan", false, 0},       {L"", false, 0},
    };
    for (const auto& row : cases) {
        double value = -1;
        EXPECT_EQ(ParseDouble(row.text, value), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_EQ(value, row.stored) << ::testing::PrintToString(row.text);
    }
}

// Stored numbers mostly come as plain digits: each must read exactly as the
// C library reads it, down to the last bit, at every length and position of the point.
TEST(TextValuesTest, PlainNumbersReadAsTheCLibraryReadsThem)
{
    // The lengths lie around nine and ten digits and just past both 32-bit limits, where a short
    // way of reading digits would first overflow.
    for (const wchar_t* text : {L"0", L"7", L"007", L"-7", L"-0", L"999999999", L"-999999999", L"1000000000",
                                L"2147483648", L"-2147483649"}) {
        LONG value = Untouched;
        const bool accepted = ParseInteger(text, value);
        wchar_t* end = nullptr;
        // Reading into 64 bits keeps 2147483648 exact, so the clamp below can bring it down to
        // 2147483647.
        const long long expected = std::wcstoll(text, &end, 10);
        EXPECT_EQ(value, LONG(std::clamp<long long>(expected, INT32_MIN, INT32_MAX))) << ::testing::PrintToString(text);
        // A nonzero number is accepted, and a zero only when the text begins with the digit 0;
        // this lets "0" pass and refuses "-0".
        EXPECT_EQ(accepted, expected != 0 || text[0] == L'0') << ::testing::PrintToString(text);
    }
    const double seeds[] = {37.3333333333333, 1.0 / 3, 2.0 / 3, 0.1, 0.7, 123456.789, 9007199254740.993, 1e-7, 5e14};
    for (const double seed : seeds) {
        // Each seed is written with 0 to 17 decimals, which moves the point and the digit count.
        // With few decimals 1e-7 becomes "0" or "0.00", still accepted for its leading 0. The
        // longest text, 5e14 with 17 decimals, has 33 characters and fits the buffer.
        for (int decimals = 0; decimals <= 17; ++decimals) {
            wchar_t text[64];
            std::swprintf(text, 64, L"%.*f", decimals, seed);
            double value = -1;
            EXPECT_TRUE(ParseDouble(text, value)) << ::testing::PrintToString(text);
            const double expected = std::wcstod(text, nullptr);
            // Comparing the bytes also tells 0 from -0, which == would take as equal.
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
                << ::testing::PrintToString(text) << " " << value << " " << expected;
        }
    }
    // A point without digits after it, repeated leading zeros, more than nine digits before the
    // decimals and a value with many zeros after the point.
    for (const wchar_t* text : {L"5.", L"0.", L"00.0", L"1234567890.12345", L"0.000000000000001"}) {
        double value = -1;
        EXPECT_EQ(ParseDouble(text, value), true) << ::testing::PrintToString(text);
        EXPECT_EQ(value, std::wcstod(text, nullptr)) << ::testing::PrintToString(text);
    }
}

TEST(TextValuesTest, ParseDoubleIgnoresTheProcessNumberLocale)
{
    // A locale with a decimal comma, when the system has one; the point must still read.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The first name the system knows is used. If none is known, the locale stays as it was and
    // the test still checks plain reading.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    double value = 0;
    const bool accepted = ParseDouble(L"2.5", value);
    // The locale belongs to the whole process, so it is put back before the expectations run. The
    // old name was copied into a string because a later setlocale call may overwrite the text it
    // returned.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(value, 2.5);
}

// The number a longer text starts with, read with a point under a user's decimal comma.
TEST(TextValuesTest, ReadLeadingDoubleReadsThePointAndTellsWhereTheNumberEnds)
{
    const rux::testlocale::ScopedDecimalCommaLocale german;
    // Without such a locale the rows would prove nothing about the comma, so the test reports
    // itself as skipped.
    if (!german.Active())
        GTEST_SKIP() << german.Why();
    const struct {
        const wchar_t* text;
        double value; // -1: untouched
        std::size_t end;
    } cases[] = {
        {L"1.5d", 1.5, 3}, {L"  2.25 w", 2.25, 6}, {L"1,5", 1, 1}, {L"d", -1, 0}, {L"inf", -1, 0}, {L"", -1, 0},
    };
    // The returned pointer is where the number ends, counted from the start of the text: two
    // blanks and "2.25" give 6. With no number it is the start itself, and the value stays at -1.
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(std::size_t(ReadLeadingDouble(c.text, value) - c.text), c.end) << ::testing::PrintToString(c.text);
        EXPECT_EQ(value, c.value) << ::testing::PrintToString(c.text);
    }
    // The 4 is a limit on the decimals and not a fixed count: 1.25 gets no trailing zeros, while
    // 0.66666... rounds to 0.6667. The point is written even under the comma locale.
    EXPECT_EQ(FormatDouble(1.25, 4), L"1.25");
    EXPECT_EQ(FormatDouble(2.0 / 3.0, 4), L"0.6667");
}

// 1e39 is above the largest float, about 3.4e38, and 1e-39 is below the smallest normal one, about
// 1.2e-38. Unlike ParseDouble, a refused text stores nothing, not even the 3 of "3x".
TEST(TextValuesTest, ParseFloatStoresOnlyValuesAFloatHolds)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        float stored;
    } cases[] = {
        {L"0", true, 0}, {L"1.5", true, 1.5f}, {L"1e39", false, -1}, {L"1e-39", false, -1}, {L"3x", false, -1},
    };
    for (const auto& row : cases) {
        float value = -1;
        EXPECT_EQ(ParseFloat(row.text, value), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_EQ(value, row.stored) << ::testing::PrintToString(row.text);
    }
}

// Case and blanks count, so "True" and " 1" are refused. The start value 5 is neither VARIANT_TRUE
// (-1) nor VARIANT_FALSE (0), which shows that a refusal leaves the flag alone.
TEST(TextValuesTest, ParseBoolKnowsFourExactTexts)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        VARIANT_BOOL stored;
    } cases[] = {
        {L"1", true, VARIANT_TRUE},  {L"true", true, VARIANT_TRUE},
        {L"0", true, VARIANT_FALSE}, {L"false", true, VARIANT_FALSE},
        {L"True", false, 5},         {L"yes", false, 5},
        {L" 1", false, 5},           {L"", false, 5},
        {L"10", false, 5},           {L"0 ", false, 5},
        {nullptr, false, 5},
    };
    for (const auto& row : cases) {
        VARIANT_BOOL flag = 5;
        EXPECT_EQ(ParseBool(row.text, flag), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_EQ(flag, row.stored) << ::testing::PrintToString(row.text);
    }
}

// The text gives red, green, blue, but a COLORREF holds red lowest: "#12aB3c" has red 12, green AB
// and blue 3C, which makes 0x3CAB12.
TEST(TextValuesTest, ParseHtmlColorPutsRedInTheLowestByte)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        COLORREF stored;
    } cases[] = {
        {L"#FF0000", true, 0x0000FF}, {L"#ff0000", true, 0x0000FF}, {L"#12aB3c", true, 0x3CAB12},
        {L"FF0000", false, 0xDEAD},   {L"#FF00000", false, 0xDEAD}, {L"#FF000", false, 0xDEAD},
        {L"#GG0000", false, 0x0}, // the blue and green digits were read before the bad one
    };
    // A missing # or a wrong length is refused before anything is stored. A bad digit is met
    // later, so the colour may already be changed when the call returns false.
    for (const auto& row : cases) {
        COLORREF color = 0xDEAD;
        EXPECT_EQ(ParseHtmlColor(CComBSTR(row.text), color), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_EQ(color, row.stored) << ::testing::PrintToString(row.text);
    }
    COLORREF color = 0xDEAD;
    EXPECT_FALSE(ParseHtmlColor(nullptr, color));
}

TEST(TextValuesTest, LineBreakRewritingKeepsNullAndEmptyApart)
{
    // Every line feed gets a carriage return, even one that already has it, so CR LF becomes CR CR
    // LF. Flattening turns a CR LF pair into one blank but keeps a lone carriage return.
    EXPECT_EQ(std::wstring(TextToBstrCrLf(L"a\nb")), L"a\r\nb");
    EXPECT_EQ(std::wstring(TextToBstrCrLf(L"a\r\nb")), L"a\r\r\nb");
    EXPECT_EQ(std::wstring(StripCarriageReturns(L"a\r\nb\rc")), L"a\nbc");
    EXPECT_EQ(std::wstring(FlattenLineBreaks(L"a\r\nb\nc\rd")), L"a b c\rd");

    // The three rewrites share one signature, which lets the loop deduce a single pointer type.
    // Length is 0 for null and empty alike, so only the pointer tells them apart.
    for (auto rewrite : {&TextToBstrCrLf, &StripCarriageReturns, &FlattenLineBreaks}) {
        EXPECT_EQ(rewrite(nullptr).m_str, nullptr);
        const CComBSTR empty = rewrite(L"");
        ASSERT_NE(empty.m_str, nullptr);
        EXPECT_EQ(empty.Length(), 0u);
    }
}

// A note of many short lines, as long as a document's text may be, keeps
// every line through the three rewrites (each in one pass: rewriting in place
// moved the rest of the text at every line break, minutes for such a note).
TEST(TextValuesTest, LineBreakRewritingOfManyShortLinesKeepsEveryLine)
{
    // Grows to 1048576 characters, which at four per line makes 262144 lines.
    std::wstring text;
    while (text.size() < (std::size_t(1) << 20))
        text += L"ab\r\n";
    // Serves twice: as the expected result of stripping, and as the input that doubling must turn
    // back into the full text.
    std::wstring lineFeeds = text;
    std::erase(lineFeeds, L'\r');
    const CComBSTR stripped = StripCarriageReturns(text.c_str());
    const CComBSTR doubled = TextToBstrCrLf(lineFeeds.c_str());
    const CComBSTR flat = FlattenLineBreaks(text.c_str());
    EXPECT_EQ(std::wstring(stripped.m_str, stripped.Length()), lineFeeds);
    EXPECT_EQ(std::wstring(doubled.m_str, doubled.Length()), text);
    // Each CR LF pair must leave exactly one blank, so a line of four characters shrinks to three.
    std::wstring blanks = text;
    std::erase(blanks, L'\r');
    std::replace(blanks.begin(), blanks.end(), L'\n', L' ');
    EXPECT_EQ(std::wstring(flat.m_str, flat.Length()), blanks);
}

// The one-pass rewrite gives what stripping the carriage returns and then
// doubling the line feeds gives.
TEST(TextValuesTest, CrLfFromLineFeedsEqualsTheTwoStepsInTurn)
{
    // The texts cover repeated, lone and final carriage returns: "\r\r\n\n" strips to two line
    // feeds and gives "\r\n\r\n", and "end\r" gives "end".
    for (const wchar_t* text :
         {L"", L"plain", L"a\nb", L"a\r\nb", L"\r\r\n\n", L"a\rb", L"\n", L"end\r", L"x\n\ny\r\n"}) {
        const CComBSTR stepwise = TextToBstrCrLf(StripCarriageReturns(text));
        const CComBSTR once = CrLfFromLineFeeds(text);
        ASSERT_NE(once.m_str, nullptr);
        EXPECT_EQ(std::wstring(once.m_str, once.Length()), std::wstring(stepwise.m_str, stepwise.Length()))
            << ::testing::PrintToString(std::wstring(text));
    }
}

} // namespace

} // namespace rux::common::tests
