#include "platform/oleaut/text/ShownNumbers.h"

#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/oleaut/text/Locale.h"

#include <charconv>
#include <cmath>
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

std::size_t ReadTypedNumber(std::wstring_view text, double& value)
{
    std::size_t position = 0;
    while (position < text.size() && std::iswspace(wint_t(text[position])))
        ++position;
    std::string form;
    if (position < text.size() && (text[position] == L'+' || text[position] == L'-'))
        form += char(text[position++]);
    std::size_t digits = CopyDigits(text, position, form);
    const std::wstring mark = UserDecimalMark();
    if (text.substr(position).starts_with(mark)) {
        std::size_t after = position + mark.size();
        std::string fraction = ".";
        const std::size_t fractionDigits = CopyDigits(text, after, fraction);
        if (digits + fractionDigits > 0) {
            form += fraction;
            digits += fractionDigits;
            position = after;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when a digit follows its letter and sign.
    if (position < text.size() && (text[position] == L'e' || text[position] == L'E')) {
        std::size_t after = position + 1;
        std::string exponent = "e";
        if (after < text.size() && (text[after] == L'+' || text[after] == L'-'))
            exponent += char(text[after++]);
        if (CopyDigits(text, after, exponent) > 0) {
            form += exponent;
            position = after;
        }
    }
    const char* first = form.data() + (form[0] == '+' ? 1 : 0);
    double read = 0;
    const auto result = std::from_chars(first, form.data() + form.size(), read);
    if (result.ec != std::errc() || !std::isfinite(read))
        return 0;
    value = read;
    return position;
}

std::optional<TypedNumberAndLetter> ReadTypedNumberAndLetter(std::wstring_view text)
{
    TypedNumberAndLetter typed;
    std::size_t position = ReadTypedNumber(text, typed.number);
    if (position == 0)
        return std::nullopt;
    while (position < text.size() && std::iswspace(wint_t(text[position])))
        ++position;
    if (position < text.size())
        typed.letter = text[position];
    return typed;
}

} // namespace rux
