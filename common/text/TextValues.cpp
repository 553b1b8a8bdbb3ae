#include "common/text/TextValues.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/CLocaleNumbers.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace rux::common {

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

LPCWSTR SkipBlanks(LPCWSTR text)
{
    while (IsBlank(*text))
        ++text;
    return text;
}

// What follows the number decides: blanks, then the end.
bool EndsAfterNumber(LPCWSTR rest)
{
    return *SkipBlanks(rest) == L'\0';
}

// Zero is a number only when written with a leading digit 0.
bool IsAcceptedValue(bool isZero, LPCWSTR numberStart)
{
    return !isZero || *numberStart == L'0';
}

// The leading number of the text in the C locale, so a user's decimal comma never changes how stored
// numbers read; rest points after it. Infinities and NaN count as no number at all.
double ReadDouble(LPCWSTR start, LPCWSTR& rest)
{
    wchar_t* end = nullptr;
    const double value = CLocaleWcstod(start, &end);
    if (!std::isfinite(value)) {
        rest = start;
        return 0.0;
    }
    rest = end;
    return value;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The common stored form of an integer, an optional minus and at most nine
// digits, read without the C library: the value it would read, or false for
// any other text, which is left to it.
bool ReadPlainInteger(LPCWSTR text, LONG& value)
{
    const bool negative = *text == L'-';
    LPCWSTR at = negative ? text + 1 : text;
    LONG magnitude = 0;
    int digits = 0;
    for (; IsDigit(*at); ++at, ++digits) {
        if (digits == 9)
            return false;
        magnitude = magnitude * 10 + LONG(*at - L'0');
    }
    if (digits == 0 || *at != L'\0')
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common stored form of a real number, digits with an optional point and
// more digits, at most fifteen in all, read without the C library. Such a number
// and the power of ten it is divided by are both exact in a double, so the one
// division rounds as the C library's reading does. False for any other text.
bool ReadPlainDecimal(LPCWSTR text, double& value)
{
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    LPCWSTR at = text;
    for (; IsDigit(*at); ++at, ++count)
        digits = digits * 10 + std::uint64_t(*at - L'0');
    if (count == 0)
        return false;
    if (*at == L'.') {
        ++at;
        for (; IsDigit(*at); ++at, ++count, ++decimals)
            digits = digits * 10 + std::uint64_t(*at - L'0');
        if (decimals == 0)
            return false;
    }
    if (*at != L'\0' || count > 15)
        return false;
    value = double(digits) / kExactPowersOfTen[decimals];
    return true;
}

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

bool ParseInteger(LPCWSTR text, LONG& value)
{
    if (text == nullptr)
        return false;
    if (ReadPlainInteger(text, value))
        return IsAcceptedValue(value == 0, text);
    const LPCWSTR start = SkipBlanks(text);
    wchar_t* end = nullptr;
    errno = 0;
    const long long wide = std::wcstoll(start, &end, 10);
    value = wide > INT32_MAX ? INT32_MAX : wide < INT32_MIN ? INT32_MIN : LONG(wide);
    return IsAcceptedValue(wide == 0, start) && end != start && EndsAfterNumber(end);
}

bool ParseFloat(LPCWSTR text, FLOAT& value)
{
    if (text == nullptr)
        return false;
    const LPCWSTR start = SkipBlanks(text);
    LPCWSTR rest = start;
    const double read = ReadDouble(start, rest);
    if (!IsAcceptedValue(read == 0.0, start) || rest == start || !EndsAfterNumber(rest))
        return false;
    const double magnitude = std::fabs(read);
    if (read != 0.0 && (magnitude >= double(FLT_MAX) || magnitude <= double(FLT_MIN)))
        return false;
    value = FLOAT(read);
    return true;
}

bool ParseDouble(LPCWSTR text, DOUBLE& value)
{
    if (text == nullptr)
        return false;
    if (ReadPlainDecimal(text, value))
        return true; // starts with a digit, so a zero counts
    const LPCWSTR start = SkipBlanks(text);
    LPCWSTR rest = start;
    value = ReadDouble(start, rest);
    return IsAcceptedValue(value == 0.0, start) && rest != start && EndsAfterNumber(rest);
}

LPCWSTR ReadLeadingDouble(LPCWSTR text, DOUBLE& value)
{
    if (text == nullptr)
        return text;
    LPCWSTR rest = text;
    const double read = ReadDouble(text, rest);
    if (rest != text)
        value = read;
    return rest;
}

bool ParseBool(LPCWSTR text, VARIANT_BOOL& flag)
{
    if (text == nullptr)
        return false;
    // A single digit, as stored, is told without a call.
    const bool oneCharacter = text[0] != L'\0' && text[1] == L'\0';
    if ((oneCharacter && text[0] == L'1') || std::wcscmp(text, L"true") == 0) {
        flag = VARIANT_TRUE;
        return true;
    }
    if ((oneCharacter && text[0] == L'0') || std::wcscmp(text, L"false") == 0) {
        flag = VARIANT_FALSE;
        return true;
    }
    return false;
}

bool ParseHtmlColor(BSTR text, COLORREF& color)
{
    if (SysStringLen(text) != 7 || text[0] != L'#')
        return false;
    // Blue first, so red ends up in the lowest byte.
    static constexpr int DigitOrder[] = {5, 6, 3, 4, 1, 2};
    color = 0;
    for (int position : DigitOrder) {
        const int digit = HexDigitValue(text[position]);
        if (digit < 0)
            return false;
        color = color * 16 + COLORREF(digit);
    }
    return true;
}

} // namespace rux::common
