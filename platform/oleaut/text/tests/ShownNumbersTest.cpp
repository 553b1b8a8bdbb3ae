#include "platform/oleaut/text/ShownNumbers.h"

#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

std::string Narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

TEST(ShownNumbersTest, WriteTheUserDecimalMarkInEachForm)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    EXPECT_EQ(rux::ShownNumber(2.5), L"2,5");
    EXPECT_EQ(rux::ShownNumber(1.0 / 3.0), L"0,333333");
    EXPECT_EQ(rux::ShownNumber(1e6), L"1e+06");
    EXPECT_EQ(rux::ShownNumber(40), L"40");
    EXPECT_EQ(rux::ShownNumber(1.25, 15), L"1,25");
    EXPECT_EQ(rux::ShownFixed(350.5, 2), L"350,50");
    EXPECT_EQ(rux::ShownFixed(0, 2), L"0,00");
    EXPECT_EQ(rux::ShownFixed(1e20, 0), L"100000000000000000000");
    EXPECT_EQ(rux::ShownScientific(1234.5, 2), L"1,23E+03");
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    EXPECT_EQ(rux::ShownNumber(2.5), L"2.5");
    EXPECT_EQ(rux::ShownFixed(350.5, 2), L"350.50");
}

// A typed number is read whole in the user's locale, or refused; never read in part. Each text under a German
// user (decimal comma, grouping point) and an American one (decimal point, grouping comma); NaN: refused.
TEST(ShownNumbersTest, TypedNumbersAreReadWholeOrRefusedUnderEitherLocale)
{
    constexpr double no = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const wchar_t* text;
        double german;
        double english;
    } cases[] = {
        {L"2,5", 2.5, no},
        {L"2.5", 2.5, 2.5}, // a point no group of three follows is a decimal mark under a comma too
        {L" 2,5\t", 2.5, no},
        {L"12.5", 12.5, 12.5},
        {L"1.2345", 1.2345, 1.2345},
        {L".5", 0.5, 0.5},
        {L"5.", 5, 5},
        {L",5", 0.5, no},
        {L"5,", 5, no},
        {L"1.234,50", 1234.5, no},
        {L"1,234.50", no, 1234.5},
        {L"1.234", 1234, 1.234}, // three digits after the mark: the locale's grouping
        {L"1,234", 1.234, 1234},
        {L"0.500", 0.5, 0.5}, // a lone 0 starts no group of thousands
        {L"-0.500", -0.5, -0.5},
        {L"0,500", 0.5, no},
        {L"0.500.000", no, no},
        {L"1.234.567,5", 1234567.5, no},
        {L"1,234,567.5", no, 1234567.5},
        {L"12.345,6", 12345.6, no},
        {L"1234.567", no, 1234.567}, // no group of four: a point before three digits stays unsure
        {L"1.234.5", no, no},
        {L"1.23.4", no, no},
        {L"1.5,2", no, no},
        {L"1.234,5.6", no, no},
        {L"14.12.2026", no, no},
        {L"1 234", no, no},
        {L"-1,5", -1.5, no},
        {L"+3", 3, 3},
        {L"1e+06", 1e6, 1e6},
        {L"2,5E-1", 0.25, no},
        {L"2.5E-1", 0.25, 0.25},
        {L"1e", no, no},
        {L"2.5d", no, no},
        {L"", no, no},
        {L",", no, no},
        {L"abc", no, no},
        {L"inf", no, no},
        {L"nan", no, no},
        {L"1e999", no, no},
        {L"0x10", no, no},
    };
    const auto check = [](const wchar_t* text, double expected, const char* user) {
        const std::optional<double> read = rux::ReadTypedNumber(text);
        if (std::isnan(expected))
            EXPECT_FALSE(read) << user << ": " << Narrow(text) << " read as " << read.value_or(0);
        else
            EXPECT_EQ(read, expected) << user << ": " << Narrow(text);
    };
    {
        const rux::test::DecimalCommaScope german;
        ASSERT_TRUE(german.Active()) << german.Why();
        for (const auto& c : cases)
            check(c.text, c.german, "German");
    }
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    for (const auto& c : cases)
        check(c.text, c.english, "English");
}

// A number with a unit word after it, as durations are typed; anything else after the number refuses it.
TEST(ShownNumbersTest, ANumberMayBeFollowedByOneUnitWordAndNothingElse)
{
    constexpr double no = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const wchar_t* text;
        double german;
        double english;
        wchar_t letter;
    } cases[] = {
        {L"2,5 d", 2.5, no, L'd'},
        {L"2.5d", 2.5, 2.5, L'd'},
        {L"3 Days", 3, 3, L'D'},
        {L"3", 3, 3, 0},
        {L" 4 h ", 4, 4, L'h'},
        {L"1.234 w", 1234, 1.234, L'w'},
        {L"0.500 d", 0.5, 0.5, L'd'},
        {L"0,500 d", 0.5, no, L'd'},
        {L"1.234,5d", 1234.5, no, L'd'},
        {L"2 T\u00e4ge", 2, 2, L'T'},
        {L"2.5 d x", no, no, 0},
        {L"2,5,1", no, no, 0},
        {L"2.5 3", no, no, 0},
        {L"2.5.", no, no, 0},
        {L"d", no, no, 0},
        {L"-1,5 w", -1.5, no, L'w'},
        {L"1e3d", 1000, 1000, L'd'},
    };
    const auto check = [](const wchar_t* text, double number, wchar_t letter, const char* user) {
        const auto read = rux::ReadTypedNumberAndLetter(text);
        if (std::isnan(number)) {
            EXPECT_FALSE(read) << user << ": " << Narrow(text);
            return;
        }
        ASSERT_TRUE(read) << user << ": " << Narrow(text);
        EXPECT_EQ(read->number, number) << user << ": " << Narrow(text);
        EXPECT_EQ(read->letter, letter) << user << ": " << Narrow(text);
    };
    {
        const rux::test::DecimalCommaScope german;
        ASSERT_TRUE(german.Active()) << german.Why();
        for (const auto& c : cases)
            check(c.text, c.german, c.letter, "German");
    }
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    for (const auto& c : cases)
        check(c.text, c.english, c.letter, "English");
}

// A whole number is a typed number without a fraction that fits 32 bits; anything else is refused.
TEST(ShownNumbersTest, AWholeNumberIsReadWholeOrRefused)
{
    const struct {
        const wchar_t* text;
        std::optional<std::int32_t> german;
        std::optional<std::int32_t> english;
    } cases[] = {
        {L"12", 12, 12},
        {L" -7 ", -7, -7},
        {L"1.000", 1000, 1}, // the German grouping; one whole under a point
        {L"1,000", 1, 1000},
        {L"2.5", std::nullopt, std::nullopt},
        {L"3x", std::nullopt, std::nullopt},
        {L"", std::nullopt, std::nullopt},
        {L"2147483647", 2147483647, 2147483647},
        {L"2147483648", std::nullopt, std::nullopt},
        {L"-2147483648", INT32_MIN, INT32_MIN},
    };
    {
        const rux::test::DecimalCommaScope german;
        ASSERT_TRUE(german.Active()) << german.Why();
        for (const auto& c : cases)
            EXPECT_EQ(rux::ReadTypedWholeNumber(c.text), c.german) << "German: " << Narrow(c.text);
    }
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    for (const auto& c : cases)
        EXPECT_EQ(rux::ReadTypedWholeNumber(c.text), c.english) << "English: " << Narrow(c.text);
}

// What a view shows reads back as the value it shows, in either locale.
TEST(ShownNumbersTest, AShownNumberTypedBackReadsAsItself)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    for (const double shown : {2.5, 0.125, 1234.75, 1e6, 3e-7, -7.5}) {
        const std::wstring text = rux::ShownNumber(shown);
        EXPECT_EQ(rux::ReadTypedNumber(text), shown) << Narrow(text);
        const std::wstring fixed = rux::ShownFixed(shown, 3);
        EXPECT_TRUE(rux::ReadTypedNumber(fixed)) << Narrow(fixed);
    }
}

} // namespace
