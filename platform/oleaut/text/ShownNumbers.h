#pragma once
// Numbers as the program's views show them and as users type them: the C
// library's forms written and read with the decimal mark of the user's locale
// (the locale service), whatever the C library's own number locale holds, so
// every view follows one convention and a shown value typed back reads as
// itself. Stored numbers never go through here: they keep a point.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rux {

// The decimal mark of the user's locale; a point when the locale names none.
std::wstring UserDecimalMark();

// "%.*g": at most that many significant digits, the shortest form.
std::wstring ShownNumber(double value, int significantDigits = 6);
// "%.*f": that many decimals.
std::wstring ShownFixed(double value, int places);
// "%.*E": one digit before the mark, that many after it, an exponent of at least two digits.
std::wstring ShownScientific(double value, int places);

// The finite number a typed text starts with, blanks before it skipped: an
// optional sign, digits with the user's decimal mark, an optional exponent.
// The count of characters read, or 0 (value untouched) when none starts it.
std::size_t ReadTypedNumber(std::wstring_view text, double& value);

// A typed number and the first character after it that is no blank (0 when
// none follows), as a number with a unit letter ("2,5 d") is typed; none when
// no number starts the text.
struct TypedNumberAndLetter {
    double number = 0;
    wchar_t letter = 0;
};
std::optional<TypedNumberAndLetter> ReadTypedNumberAndLetter(std::wstring_view text);

} // namespace rux
