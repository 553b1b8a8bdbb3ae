#pragma once
// Typing a value entered into an empty text cell of a user sheet by the
// user's locale: a date in the locale's order and separator, a currency amount
// with the locale's symbol, a number with the locale's decimal separator, a
// whole number, or else text. A value is read from the whole text only: a
// minus before an amount or a number is its sign, and a value with anything
// else around it stays text, so nothing the user typed is thrown away.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <regex>
#include <string>
#include <string_view>

namespace rux::formulas {

// The locale settings the typing reads.
struct EnteredValueLocale {
    enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
    std::wstring dateSeparator = L"/";
    DateOrder dateOrder = DateOrder::MonthDayYear;
    std::wstring monetaryDecimalSeparator = L".";
    std::wstring decimalSeparator = L".";
    std::wstring currencySymbol = L"$";
    bool currencySymbolFirst = true; // positive currency format 0: the symbol before the amount
};

// The settings of the current locale of platform/oleaut (the user's, or one a test installed).
EnteredValueLocale CurrentEnteredValueLocale();

struct EnteredValue {
    enum class Kind { Date, Currency, Number, Text } kind = Kind::Text;
    double number = 0;  // the amount, or the date as whole days
    SHORT decimals = 0; // fraction digits of a Number
};

// The patterns of one locale, built once.
class EnteredValueTypes {
public:
    explicit EnteredValueTypes(const EnteredValueLocale& locale);
    ~EnteredValueTypes();
    EnteredValueTypes(const EnteredValueTypes&) = delete;
    EnteredValueTypes& operator=(const EnteredValueTypes&) = delete;

    EnteredValue Classify(std::wstring_view text) const;
    // Sets the type and value of the sheet's current cell (its Col and Row) by Classify.
    void TypeEnteredValue(IGrid* sheet, std::wstring_view text) const;

private:
    struct Patterns;
    std::unique_ptr<Patterns> patterns_;
    EnteredValueLocale locale_;
};

} // namespace rux::formulas
