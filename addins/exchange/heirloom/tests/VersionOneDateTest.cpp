// Version-1 dates: the forms the format allows, and the texts and days it refuses.
#include "addins/exchange/heirloom/VersionOneDate.h"

#include "platform/oleaut/text/tests/CalendarDay.h"

#include <gtest/gtest.h>

namespace {

using rux::heirloom::ParseVersionOneDate;
using rux::test::CalendarDay;

TEST(VersionOneDate, ReadsTheFormsOfTheFormat)
{
    struct Case {
        const wchar_t* text;
        DATE expected;
    };
    // The 1899 row has a negative day number: 1 January 1899 is -363, and four eighths make it
    // -363.5, not -362.5.
    const Case cases[] = {
        {L"5.3.2004.4", CalendarDay(2004, 3, 5) + 0.5},     {L"05/03/2004", CalendarDay(2004, 3, 5)},
        {L"5-3-2004-7", CalendarDay(2004, 3, 5) + 7 / 8.0}, {L"29.2.2004.0", CalendarDay(2004, 2, 29)},
        {L"1.1.1899.4", CalendarDay(1899, 1, 1) - 0.5}, // before 1899-12-30 the time counts away from zero
        {L"31/12/9999", CalendarDay(9999, 12, 31)},
    };
    for (const Case& row : cases) {
        // No row expects -7, so a parser that returned true without writing the date would fail.
        DATE date = -7;
        EXPECT_TRUE(ParseVersionOneDate(row.text, date)) << row.text;
        EXPECT_DOUBLE_EQ(date, row.expected) << row.text;
    }
}

TEST(VersionOneDate, RefusesOtherTextsAndDaysTheCalendarLacks)
{
    // The first five have the right form and fail as calendar days. The others break the form: an
    // eighth above 7, a missing or surplus digit, a wrong separator, a missing part.
    for (const wchar_t* text :
         {L"31.02.2005", L"30.2.2004", L"29.2.2005", L"0.1.2004", L"1.13.2004", L"5.3.2004.8", L"5.3.2004.45",
          L"5.3.2004.", L"5.3.2004x", L"5 3 2004", L"123.3.2004", L"5.3.20041", L"5.3", L"", L"a.b.c", L"5.3.-2004"}) {
        // The start value shows that a refused text leaves the caller's date alone, which ReadTask
        // needs for its default start.
        DATE date = 42;
        EXPECT_FALSE(ParseVersionOneDate(text, date)) << text;
        EXPECT_EQ(date, 42) << text;
    }
}

} // namespace
