#include "platform/oleaut/text/ShownNumbers.h"

#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/oleaut/text/Locale.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwctype>

namespace rux {

namespace {

// The C form with the user's decimal mark and, when asked, an upper-case exponent letter.
std::wstring Written(double value, std::chars_format form, int precision, bool upperExponent = false)
{
    const std::string written = CLocaleNumberText(value, form, precision);
    const std::wstring mark = UserDecimalMark();
    std::wstring text;
    text.reserve(written.size() + mark.size());
    for (const char c : written) {
        if (c == '.')
            text += mark;
        else
            text += wchar_t(upperExponent && c == 'e' ? 'E' : c);
    }
    return text;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Appends the digits at position to the C form; how many there were.
std::size_t CopyDigits(std::wstring_view text, std::size_t& position, std::string& form)
{
    const std::size_t start = position;
    for (; position < text.size() && IsDigit(text[position]); ++position)
        form += char(text[position]);
    return position - start;
}

} // namespace

std::wstring UserDecimalMark()
{
    std::wstring mark = CurrentLocale()->Profile().decimalSeparator;
    return mark.empty() ? std::wstring(L".") : mark;
}

std::wstring ShownNumber(double value, int significantDigits)
{
    return Written(value, std::chars_format::general, significantDigits);
}

std::wstring ShownFixed(double value, int places)
{
    return Written(value, std::chars_format::fixed, places);
}

std::wstring ShownScientific(double value, int places)
{
    return Written(value, std::chars_format::scientific, places, true);
}

namespace {

bool IsBlank(wchar_t c)
{
    return std::iswspace(wint_t(c)) != 0 || c == L'\u00a0' || c == L'\u202f';
}

// A character of a unit word: a letter, ASCII or beyond.
bool IsWordLetter(wchar_t c)
{
    return std::iswalpha(wint_t(c)) != 0 || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !IsBlank(c));
}

std::size_t SkipBlanks(std::wstring_view text, std::size_t position)
{
    while (position < text.size() && IsBlank(text[position]))
        ++position;
    return position;
}

std::size_t DigitsAt(std::wstring_view text, std::size_t position)
{
    std::size_t count = 0;
    while (position + count < text.size() && IsDigit(text[position + count]))
        ++count;
    return count;
}

// The marks a number is typed with in the user's locale; no grouping mark when the locale names
// none or names its decimal mark for it.
struct NumberMarks {
    std::wstring decimal;
    std::wstring grouping;
};

NumberMarks UserNumberMarks()
{
    NumberMarks marks{UserDecimalMark(), CurrentLocale()->Profile().thousandsSeparator};
    if (marks.grouping == marks.decimal)
        marks.grouping.clear();
    return marks;
}

// A group after a grouping mark: exactly three digits, no fourth.
bool GroupAt(std::wstring_view text, std::size_t position)
{
    return DigitsAt(text, position) == 3;
}

// The number that starts at position, in the C form; position moves past it. Empty when none starts
// there. Groups of three digits may be parted by the grouping mark before the decimal mark; under a
// decimal mark other than a point, a point that no group of three follows can only be a decimal mark.
// A lone leading 0 starts no groups: a point after it is a decimal mark ("0.500" is one half), and
// any other mark ends the number.
std::string NumberFormAt(std::wstring_view text, std::size_t& position, const NumberMarks& marks)
{
    std::string form;
    std::size_t at = position;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        form += char(text[at++]);
    std::size_t digits = CopyDigits(text, at, form);
    const bool loneZero = digits == 1 && form.back() == '0';
    bool grouped = false;
    if (!marks.grouping.empty() && digits >= 1 && digits <= 3 && !loneZero)
        while (text.substr(at).starts_with(marks.grouping) && GroupAt(text, at + marks.grouping.size())) {
            at += marks.grouping.size();
            digits += CopyDigits(text, at, form);
            grouped = true;
        }
    std::size_t markLength = 0;
    if (text.substr(at).starts_with(marks.decimal))
        markLength = marks.decimal.size();
    else if (marks.decimal != L"." && !grouped && at < text.size() && text[at] == L'.' &&
             (loneZero || !GroupAt(text, at + 1)))
        markLength = 1;
    if (markLength > 0) {
        std::size_t after = at + markLength;
        std::string fraction = ".";
        const std::size_t fractionDigits = CopyDigits(text, after, fraction);
        if (digits + fractionDigits > 0) {
            form += fraction;
            digits += fractionDigits;
            at = after;
        }
    }
    if (digits == 0)
        return {};
    // An exponent counts only when a digit follows its letter and sign.
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        std::size_t after = at + 1;
        std::string exponent = "e";
        if (after < text.size() && (text[after] == L'+' || text[after] == L'-'))
            exponent += char(text[after++]);
        if (CopyDigits(text, after, exponent) > 0) {
            form += exponent;
            at = after;
        }
    }
    position = at;
    return form;
}

// The finite value of a C form that NumberFormAt gave.
std::optional<double> FormValue(const std::string& form)
{
    if (form.empty())
        return std::nullopt;
    const char* first = form.data() + (form[0] == '+' ? 1 : 0);
    double read = 0;
    const auto result = std::from_chars(first, form.data() + form.size(), read);
    if (result.ec != std::errc() || !std::isfinite(read))
        return std::nullopt;
    return read;
}

} // namespace

std::optional<double> ReadTypedNumber(std::wstring_view text)
{
    std::size_t position = SkipBlanks(text, 0);
    const std::string form = NumberFormAt(text, position, UserNumberMarks());
    if (form.empty() || SkipBlanks(text, position) != text.size())
        return std::nullopt;
    return FormValue(form);
}

std::optional<std::int32_t> ReadTypedWholeNumber(std::wstring_view text)
{
    const std::optional<double> number = ReadTypedNumber(text);
    if (!number || *number != std::trunc(*number) || *number < double(INT32_MIN) || *number > double(INT32_MAX))
        return std::nullopt;
    return std::int32_t(*number);
}

std::optional<TypedNumberAndLetter> ReadTypedNumberAndLetter(std::wstring_view text)
{
    std::size_t position = SkipBlanks(text, 0);
    const std::string form = NumberFormAt(text, position, UserNumberMarks());
    const std::optional<double> number = FormValue(form);
    if (!number)
        return std::nullopt;
    TypedNumberAndLetter typed{*number, 0};
    position = SkipBlanks(text, position);
    if (position < text.size()) {
        if (!IsWordLetter(text[position]))
            return std::nullopt;
        typed.letter = text[position];
        while (position < text.size() && IsWordLetter(text[position]))
            ++position;
        position = SkipBlanks(text, position);
    }
    if (position != text.size())
        return std::nullopt;
    return typed;
}

} // namespace rux
