#include "platform/oleaut/text/ShownNumbers.h"

#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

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

TEST(ShownNumbersTest, ReadTheUserDecimalMarkAndTellWhereTheNumberEnds)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    const struct {
        const wchar_t* text;
        double value; // -1: untouched
        std::size_t read;
    } cases[] = {
        {L"2,5", 2.5, 3}, {L" 2,5d", 2.5, 4},   {L"2.5", 2, 1},    {L"-1,5 w", -1.5, 4}, {L"+3", 3, 2}, {L",5", 0.5, 2},
        {L"5,", 5, 2},    {L"1e+06 d", 1e6, 5}, {L"1e", 1, 1},     {L"2,5E-1", 0.25, 6}, {L"", -1, 0},  {L",", -1, 0},
        {L"d", -1, 0},    {L"inf", -1, 0},      {L"1e999", -1, 0}, {L"0x10", 0, 1},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(rux::ReadTypedNumber(c.text, value), c.read) << Narrow(c.text);
        EXPECT_EQ(value, c.value) << Narrow(c.text);
    }
    rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    double value = -1;
    EXPECT_EQ(rux::ReadTypedNumber(L"2.5", value), 3u);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(rux::ReadTypedNumber(L"2,5", value), 1u);
    EXPECT_EQ(value, 2);
}

// What a view shows reads back as the value it shows, in either locale.
TEST(ShownNumbersTest, AShownNumberTypedBackReadsAsItself)
{
    const rux::test::DecimalCommaScope german;
    ASSERT_TRUE(german.Active()) << german.Why();
    for (const double shown : {2.5, 0.125, 1234.75, 1e6, 3e-7, -7.5}) {
        double read = 0;
        const std::wstring text = rux::ShownNumber(shown);
        EXPECT_EQ(rux::ReadTypedNumber(text, read), text.size()) << Narrow(text);
        EXPECT_EQ(read, shown) << Narrow(text);
        const std::wstring fixed = rux::ShownFixed(shown, 3);
        EXPECT_EQ(rux::ReadTypedNumber(fixed, read), fixed.size()) << Narrow(fixed);
    }
}

} // namespace
