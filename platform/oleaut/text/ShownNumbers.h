#pragma once
// Numbers as the program's views show them and as users type them: the C
// library's forms written and read with the decimal mark of the user's locale
// (the locale service), whatever the C library's own number locale holds, so
// every view follows one convention and a shown value typed back reads as
// itself. Stored numbers never go through here: they keep a point.

#include <cstddef>
#include <cstdint>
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

// A typed number is read whole, or not at all: an optional sign, digits with
// the user's decimal mark, an optional exponent. Before the decimal mark the
// user's grouping mark may part the digits in groups of three ("1.234,5" for
// a German user). Under a decimal mark other than a point, a point that no
// group of exactly three digits follows can only be a decimal mark, and reads
// as one ("2.5", "1.2345"); "1.234" stays the locale's grouping, 1234. A lone
// leading 0 is never grouped: "0.500" is one half under a decimal comma, and
// "0,500" no number under a decimal point.

// The finite number a typed text holds, blanks around it allowed; none when
// the text holds anything else.
std::optional<double> ReadTypedNumber(std::wstring_view text);

// A typed number, read as above, that is whole and fits a 32-bit integer ("12",
// "1.000" for a German user); none for any other text ("2.5", "3x", "").
std::optional<std::int32_t> ReadTypedWholeNumber(std::wstring_view text);

// A typed number and the first letter of one word after it, as a number with
// a unit is typed ("2,5 d", "2.5d", "3 Days"); the letter is 0 when only blanks
// follow. None when no number starts the text or anything but one word of
// letters follows it.
struct TypedNumberAndLetter {
    double number = 0;
    wchar_t letter = 0;
};
std::optional<TypedNumberAndLetter> ReadTypedNumberAndLetter(std::wstring_view text);

} // namespace rux
