// The compact date text: day/month/year[.hour], the same in every locale, and
// every text it writes reads back to the date it came from.

#include "common/text/DateText.h"

#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rux::common::tests {

namespace {

std::wstring Format(DATE date)
{
    const CComBSTR text = FormatDateText(date);
    return text.m_str ? std::wstring(text.m_str) : L"<null>";
}

TEST(DateTextTest, FormatsDayMonthYearAndTheNearestHour)
{
    const struct {
        DATE date;
        const wchar_t* text;
    } cases[] = {
        {38000.0, L"14/1/2004"},
        {38000.25, L"14/1/2004.6"},
        {39183.5, L"11/4/2007.12"},
        {39183.0 + 0.49 / 24, L"11/4/2007"},
        {39183.0 + 0.5 / 24, L"11/4/2007.1"},
        // From 23:30 on the nearest hour is midnight of the next day, never hour 24.
        {39183.99, L"12/4/2007"},
        {39183.0 + 23.5 / 24, L"12/4/2007"},
        {39447.98, L"1/1/2008"},
        // Before 30 December 1899 the time counts forward from the start of the day.
        {-1.25, L"29/12/1899.6"},
        {-1.99, L"30/12/1899"},
        {1e10, L""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Format(row.date), row.text) << "date " << row.date;
}

TEST(DateTextTest, ParsesTheAcceptedFormsOnly)
{
    const struct {
        const wchar_t* text;
        bool accepted;
        DATE date;
    } cases[] = {
        {L"11/4/2007", true, 39183.0},
        {L"11-04-2007.5", true, 39183.0 + 5.0 / 24},
        {L"11.4.2007.13", true, 39183.0 + 13.0 / 24},
        {L"5-3.2006", true, 38781.0},
        {L"15.01.2004.6", true, 38001.25},
        {L"29/12/1899.6", true, -1.25},
        {L"31/2/2007", false, 0},
        {L"11/4/2007.", false, 0},
        {L"11/4/2007 ", false, 0},
        {L"11/4/2007.24", false, 0},
        {L"11/4/2007.123", false, 0},
        {L"2004-01-15", false, 0},
        {L"11//4/2007", false, 0},
        {L"11/4/99", false, 0}, // year 99 taken as written lies before the first OLE date
        {L"11/13/2007", false, 0},
        {L"", false, 0},
    };
    for (const auto& row : cases) {
        DATE date = -7;
        EXPECT_EQ(ParseDateText(row.text, date), row.accepted) << ::testing::PrintToString(row.text);
        EXPECT_DOUBLE_EQ(date, row.accepted ? row.date : -7) << ::testing::PrintToString(row.text);
    }
    DATE date = -7;
    EXPECT_FALSE(ParseDateText(nullptr, date));
    EXPECT_EQ(date, -7);
}

TEST(DateTextTest, EveryWrittenTextReadsBackInAnyLocale)
{
    rux::test::LocaleScope german(rux::test::GermanProfile());
    for (DATE day : {-400.0, -1.0, 0.0, 2.0, 39183.0, 2958464.0}) {
        for (int quarterHour = 0; quarterHour < 96; ++quarterHour) {
            const DATE date = day >= 0 ? day + quarterHour / 96.0 : day - quarterHour / 96.0;
            const CComBSTR text = FormatDateText(date);
            DATE read = 0;
            ASSERT_TRUE(ParseDateText(text, read)) << ::testing::PrintToString(std::wstring(text.m_str));
            // What reads back is the date at its nearest hour.
            if (day >= 0) {
                EXPECT_DOUBLE_EQ(read, std::floor(date * 24 + 0.5) / 24) << date;
            }
            EXPECT_EQ(std::wstring(FormatDateText(read)), std::wstring(text.m_str)) << date;
        }
    }
}

} // namespace

} // namespace rux::common::tests
