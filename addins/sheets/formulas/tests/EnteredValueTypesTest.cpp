// Values typed into an empty text cell, typed by two locales the test sets.

#include "addins/sheets/formulas/EnteredValueTypes.h"

#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/ProfileLocale.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>

namespace rux::formulas {
namespace {

using Kind = EnteredValue::Kind;

// Midnight of the day as an OLE date, a count of days in a double: the braces leave the time
// fields zero. Date(2005, 1, 1) gives 38353.
double Date(int year, int month, int day)
{
    SYSTEMTIME t{};
    t.wYear = WORD(year), t.wMonth = WORD(month), t.wDay = WORD(day);
    DATE date = 0;
    SystemTimeToVariantTime(&t, &date);
    return date;
}

// One typed text and what it must be classified as. The zero defaults let Text rows name the kind
// alone, and make Date and Currency rows expect 0 decimals.
struct Case {
    const wchar_t* text;
    Kind kind;
    double number = 0;
    SHORT decimals = 0;
};

// Classifies each row with one classifier built from the locale. The checks don't stop at a
// mismatch, and the streamed text tells which row failed.
void CheckTable(const EnteredValueLocale& locale, std::initializer_list<Case> cases)
{
    const EnteredValueTypes types(locale);
    for (const Case& c : cases) {
        const EnteredValue value = types.Classify(c.text);
        EXPECT_EQ(value.kind, c.kind) << c.text;
        // A Text result is held to its kind alone; its number and decimals are not compared.
        if (c.kind != Kind::Text) {
            // Compares within a few rounding steps and takes minus zero as equal to 0, so "-0,00"
            // passes with either sign.
            EXPECT_DOUBLE_EQ(value.number, c.number) << c.text;
            EXPECT_EQ(value.decimals, c.decimals) << c.text;
        }
    }
}

// The first rows pin the century of two-digit years: 07 and 30 fall in the 2000s, 45 in the 1900s.
// A day or month that doesn't exist, as in "31.2.2005" or "5.13.2005", makes the entry text
// instead of rolling over into the next month or year.
TEST(EnteredValueTypesTest, DayMonthYearWithFullStopsAndCommaDecimals)
{
    // As a German session runs: the C library's number locale has the comma too.
    const rux::testlocale::ScopedDecimalCommaLocale german;
    // Stops with the reason when the comma locale can't be set, since the rows below would
    // otherwise run under another number locale and prove less.
    ASSERT_TRUE(german.Active()) << german.Why();
    EnteredValueLocale locale;
    locale.dateSeparator = L".";
    locale.dateOrder = EnteredValueLocale::DateOrder::DayMonthYear;
    locale.decimalSeparator = L",";
    locale.monetaryDecimalSeparator = L",";
    locale.currencySymbol = L"€";
    locale.currencySymbolFirst = false;
    CheckTable(locale, {
                           {L"5.3.07", Kind::Date, Date(2007, 3, 5)},
                           {L"5.3.45", Kind::Date, Date(1945, 3, 5)},
                           {L"5.3.30", Kind::Date, Date(2030, 3, 5)},
                           {L"05.03.2007", Kind::Date, Date(2007, 3, 5)},
                           {L"31.2.2005", Kind::Text},
                           {L"5.13.2005", Kind::Text},
                           {L"12,50", Kind::Number, 12.5, 2},
                           {L"12", Kind::Number, 12, 0},
                           {L"-12", Kind::Number, -12, 0},
                           {L"12,5,1", Kind::Text},
                           {L"12.5", Kind::Text}, // a full stop is no decimal separator here
                           {L"-12,50", Kind::Number, -12.5, 2},
                           {L"-0,00", Kind::Number, 0, 2},
                           {L"1 2", Kind::Text}, // a blank inside a number keeps it text
                           {L"1 2,5", Kind::Text},
                           {L"12,50€", Kind::Currency, 12.5},
                           {L"-12,50€", Kind::Currency, -12.5},
                           {L"7€", Kind::Currency, 7},
                           {L"x7€", Kind::Text}, // the amount must start the text
                           {L"€7", Kind::Text},
                           {L"x5.3.07", Kind::Text},
                           {L"25%", Kind::Text},
                           {L"abc", Kind::Text},
                       });
}

// Runs three settings: the defaults, the defaults with "." between date parts, and the defaults
// with the year first.
TEST(EnteredValueTypesTest, MonthDayYearWithCurrencyBefore)
{
    EnteredValueLocale locale; // "/", month-day-year, "." decimals, "$" before the amount
    CheckTable(locale, {
                           {L"3/5/2007", Kind::Date, Date(2007, 3, 5)},
                           {L"2/30/2007", Kind::Text},
                           {L"$12.50", Kind::Currency, 12.5},
                           {L"$12", Kind::Currency, 12},
                           {L" $12", Kind::Currency, 12},
                           {L"-$5", Kind::Currency, -5}, // a minus is the amount's sign, never dropped
                           {L"-$5.00", Kind::Currency, -5},
                           {L"-$0", Kind::Currency, 0},
                           {L"abc$12.50", Kind::Text}, // letters around an amount keep the text
                           {L"1 $2", Kind::Text},
                           {L"$12.50abc", Kind::Text},
                           {L"12$", Kind::Text},
                           {L"12.25", Kind::Number, 12.25, 2},
                           {L"-12.25", Kind::Number, -12.25, 2},
                           {L"--12.25", Kind::Text},
                           {L" 42 ", Kind::Number, 42, 0},
                           {L"1 2", Kind::Text},
                           {L"1e3", Kind::Text},
                           {L"5.3.07", Kind::Text},
                           {L"Room 3/5/2007", Kind::Text},
                           {L"-3/5/2007", Kind::Text},
                           {L" 3/5/2007", Kind::Date, Date(2007, 3, 5)},
                       });
    // The separators are literal text, not pattern signs: "." does not stand for any character.
    EnteredValueLocale dots;
    // Only the date separator changes, so the order stays month-day-year and "3.5.2007" is 5
    // March. The full stop is now both date and decimal separator, and the two dots still make a
    // date.
    dots.dateSeparator = L".";
    CheckTable(dots, {{L"3x5x2007", Kind::Text}, {L"3.5.2007", Kind::Date, Date(2007, 3, 5)}});
    // The "/" of the defaults stays, so "2007/3/5" is read as year, month, day.
    locale.dateOrder = EnteredValueLocale::DateOrder::YearMonthDay;
    CheckTable(locale, {{L"2007/3/5", Kind::Date, Date(2007, 3, 5)}});
}

// Both texts begin like a date or consist of its separators, yet are none. A matcher that
// backtracks heavily or recurses for each character would show here as a hang or a stack overflow.
TEST(EnteredValueTypesTest, LongTextsAreTextQuickly)
{
    const EnteredValueTypes types{EnteredValueLocale{}};
    std::wstring digits(200000, L'1');
    EXPECT_EQ(types.Classify(digits + L"/1/1").kind, Kind::Text);
    EXPECT_EQ(types.Classify(std::wstring(100000, L'/')).kind, Kind::Text);
}

// Starts from the United States profile and changes each field that the checks look at, so a value
// left at its default would fail.
TEST(EnteredValueTypesTest, ReadsTheInstalledLocale)
{
    LocaleProfile profile = EnglishUnitedStatesProfile();
    // The order of the parts in this pattern, day before month before year, is what must come back
    // as DayMonthYear.
    profile.shortDatePattern = L"dd.MM.yyyy";
    profile.dateSeparator = L".";
    profile.decimalSeparator = L",";
    profile.monetaryDecimalSeparator = L",";
    profile.currencySymbol = L"kr";
    profile.currencySymbolFirst = false;
    SetCurrentLocale(std::make_shared<ProfileLocale>(profile));
    const EnteredValueLocale locale = CurrentEnteredValueLocale();
    // Takes the profile off before the checks, so that later tests don't run with it; the checks
    // need only the result read above.
    SetCurrentLocale(nullptr);
    EXPECT_EQ(locale.dateSeparator, L".");
    EXPECT_EQ(locale.dateOrder, EnteredValueLocale::DateOrder::DayMonthYear);
    EXPECT_EQ(locale.decimalSeparator, L",");
    EXPECT_EQ(locale.monetaryDecimalSeparator, L",");
    EXPECT_EQ(locale.currencySymbol, L"kr");
    EXPECT_FALSE(locale.currencySymbolFirst);
}

} // namespace
} // namespace rux::formulas
