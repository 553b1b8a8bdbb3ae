/*
 * Converts automation dates to text and back under an English and a German profile. LocaleScope
 * installs the profile before a conversion, and DateText and ExpectParsed wrap the two directions
 * so that the tests are mostly tables of cases. Further tests cover refused input and the year
 * taken from the clock, and the last one feeds written text back to the reader.
 */
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rux::test::LocaleScope;

// Dates count days, so an hour is 1/24: 18:30 is 18.5 * kHour, about 0.7708.
constexpr double kHour = 1.0 / 24;

std::wstring DateText(DATE date, ULONG flags = 0)
{
    CComBSTR text;
    const HRESULT hr = VarBstrFromDate(date, LOCALE_USER_DEFAULT, flags, &text);
    // A failure becomes a text that no case expects, so it shows up as an ordinary mismatch in the
    // comparison.
    if (FAILED(hr))
        return L"<failed>";
    return std::wstring(text.m_str, text.Length());
}

TEST(DateText, WritesDatesInTheEnglishProfile)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // A time of midnight is left out unless the day is 0 or the flags ask for it. 38000.75 plus 90
    // seconds gives 6:01:30 PM. For -1.25 the whole part picks December 29 and the 0.25 counts
    // forward to 6 AM. The last case lies 0.2 seconds before day 1 and rounds up to its midnight,
    // so no time is written.
    const struct {
        DATE date;
        ULONG flags;
        const wchar_t* expected;
    } cases[] = {
        {38000.25, 0, L"1/14/2004 6:00:00 AM"},
        {38000.0, 0, L"1/14/2004"},
        {38000.75 + 90.0 / 86400, 0, L"1/14/2004 6:01:30 PM"},
        {0.0, 0, L"12:00:00 AM"}, // day 0 shows its time only
        {0.5, 0, L"12:00:00 PM"},
        {-1.25, 0, L"12/29/1899 6:00:00 AM"},
        {38000.75, VAR_DATEVALUEONLY, L"1/14/2004"},
        {0.0, VAR_DATEVALUEONLY, L"12/30/1899"},
        {38000.0, VAR_TIMEVALUEONLY, L"12:00:00 AM"},
        {38000.0, VAR_DATEVALUEONLY | LOCALE_NOUSEROVERRIDE, L"1/14/2004"},
        {1.0 - 0.2 / 86400, 0, L"12/31/1899"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText(c.date, c.flags), c.expected) << c.date;
}

TEST(DateText, WritesDatesInAnotherProfile)
{
    LocaleScope german(rux::test::GermanProfile());
    EXPECT_EQ(DateText(38000.25), L"14.01.2004 06:00:00");
    EXPECT_EQ(DateText(38000.0), L"14.01.2004");
}

TEST(DateText, DateOutsideTheRangeIsRefused)
{
    BSTR text = nullptr;
    // The last day that can be written is 2958465, December 31, 9999; 3e6 lies beyond it.
    EXPECT_EQ(VarBstrFromDate(3e6, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
}

struct ParseCase {
    const wchar_t* text;
    ULONG flags;
    double expected;
};

void ExpectParsed(const ParseCase& c)
{
    // No case expects -1, so a call that returned S_OK without storing a date would fail the
    // comparison below.
    DATE date = -1;
    ASSERT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, c.flags, &date), S_OK) << c.text;
    EXPECT_NEAR(date, c.expected, 1e-9) << c.text;
}

TEST(DateText, ReadsDatesInTheEnglishProfile)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // Two-digit years fall in either century: 04 is read as 2004 and 99 as 1999. A time before day
    // 0 is subtracted from the whole day, so 6:00 on December 29, 1899 is -1 - 0.25. The
    // value-only flags drop one half of the result: 38000.25 becomes 38000 or 0.25.
    const ParseCase cases[] = {
        {L"1/14/2004", 0, 38000.0},
        {L"1/14/2004 6:00:00 AM", 0, 38000.25},
        {L"1/14/2004 18:30", 0, 38000.0 + 18.5 * kHour},
        {L" 1/14/2004  ", 0, 38000.0},
        {L"1-14-2004", 0, 38000.0},
        {L"1/14/04", 0, 38000.0},
        {L"1/14/99", 0, 36174.0},
        {L"2004-01-14", 0, 38000.0},
        {L"January 14, 2004", 0, 38000.0},
        {L"14 jan 2004", 0, 38000.0},
        {L"Wednesday, January 14, 2004", 0, 38000.0},
        {L"6:00 PM", 0, 18 * kHour},
        {L"12:00:00 AM", 0, 0.0},
        {L"12:30 pm", 0, 12.5 * kHour},
        {L"5 PM", 0, 17 * kHour},
        {L"12/29/1899 6:00", 0, -1.25},
        {L"1/14/2004 6:00 AM", VAR_DATEVALUEONLY, 38000.0},
        {L"1/14/2004 6:00 AM", VAR_TIMEVALUEONLY, 0.25},
        {L"2/29/2004", 0, 38046.0},
    };
    for (const auto& c : cases)
        ExpectParsed(c);
}

TEST(DateText, ReadsDatesInAnotherProfile)
{
    LocaleScope german(rux::test::GermanProfile());
    const ParseCase cases[] = {
        {L"14.01.2004", 0, 38000.0},
        {L"14.1.2004 18:30", 0, 38000.0 + 18.5 * kHour},
        {L"14. Januar 2004", 0, 38000.0},
        {L"14.01.2004 06:00:00", 0, 38000.25},
    };
    for (const auto& c : cases)
        ExpectParsed(c);
}

TEST(DateText, DateWithoutYearTakesTheCurrentYear)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DATE date = 0;
    // The English profile reads the month first, so this is March 5 and not May 3.
    ASSERT_EQ(VarDateFromStr(L"3/5", LOCALE_USER_DEFAULT, 0, &date), S_OK);
    SYSTEMTIME t{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &t));
    EXPECT_EQ(t.wYear, now.wYear);
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 5);
}

TEST(DateText, TextThatIsNoDateIsRefused)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // An impossible date is not rescued by another reading: 13/1/2004 is not taken as day first. A
    // lone 5 is refused, though "5 PM" is a time.
    const wchar_t* cases[] = {
        L"",
        L"   ",
        L"abc",
        L"5",
        L"2/30/2004",
        L"13/1/2004",
        L"1/14/2004 25:00",
        L"1/14/2004 12:60",
        L"1/2/3/4",
        L"13:00 PM",
        L"12:",
        L"1/14/2004 garbage",
        L"1/14/10000",
        L"1/1/99 PM",
        L"January",
        L"1/14/2004 6:00 7:00",
    };
    for (const wchar_t* text : cases) {
        // The value 42 must survive, since a refused text leaves the output as it was.
        DATE date = 42;
        EXPECT_EQ(VarDateFromStr(text, LOCALE_USER_DEFAULT, 0, &date), DISP_E_TYPEMISMATCH) << text;
        EXPECT_EQ(date, 42) << text;
    }
    DATE date = 0;
    // A null pointer is a bad argument, unlike an empty text, which is a type mismatch.
    EXPECT_EQ(VarDateFromStr(nullptr, LOCALE_USER_DEFAULT, 0, &date), E_INVALIDARG);
}

TEST(DateText, WrittenDatesReadBack)
{
    for (const auto& profile : {rux::EnglishUnitedStatesProfile(), rux::test::GermanProfile()}) {
        // The scope ends with each pass, so one profile is uninstalled before the next is
        // installed.
        LocaleScope scope(profile);
        // The values include both ends of the range, the years 100 and 9999, a time without a
        // date, and a negative date with a fraction.
        for (DATE date : {38000.0, 38000.25, 0.75, 2958465.0 + 0.5, -657434.0, -1.25}) {
            const std::wstring text = DateText(date);
            DATE back = 0;
            ASSERT_EQ(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, 0, &back), S_OK) << text;
            EXPECT_NEAR(back, date, 1e-9) << text;
        }
    }
}

} // namespace
