#include "common/text/TextValues.h"

#include "platform/oleaut/text/Bstr.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cwchar>
#include <locale.h>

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

// The C locale, so a user's decimal comma never changes how stored numbers read.
locale_t ClassicLocale()
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return classic;
}

// The leading number of the text in the C locale; rest points after it.
// Infinities and NaN count as no number at all.
double ReadDouble(LPCWSTR start, LPCWSTR& rest)
{
    wchar_t* end = nullptr;
    const double value = ::wcstod_l(start, &end, ClassicLocale());
    if (!std::isfinite(value)) {
        rest = start;
        return 0.0;
    }
    rest = end;
    return value;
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
    const LPCWSTR start = SkipBlanks(text);
    LPCWSTR rest = start;
    value = ReadDouble(start, rest);
    return IsAcceptedValue(value == 0.0, start) && rest != start && EndsAfterNumber(rest);
}

bool ParseBool(LPCWSTR text, VARIANT_BOOL& flag)
{
    if (text == nullptr)
        return false;
    if (std::wcscmp(text, L"1") == 0 || std::wcscmp(text, L"true") == 0) {
        flag = VARIANT_TRUE;
        return true;
    }
    if (std::wcscmp(text, L"0") == 0 || std::wcscmp(text, L"false") == 0) {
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
