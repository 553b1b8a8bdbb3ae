/*
 * Gives numbers, flags and colours the text they have in document attributes, and reads unsigned
 * decimals back. The functions share no state and do not depend on each other.
 */
#include "adapters/xml/ValueTexts.h"

#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace rux::xmladapter {

std::wstring RealToText(double value)
{
    std::wstring text = rux::common::FormatDouble(value, 15);
    double read = 0;
    if (!rux::common::ParseDouble(text.c_str(), read) || read != value)
        text = rux::common::FormatDouble(value, 17);
    return text;
}

std::wstring IntegerToText(long long value)
{
    // By hand: the wide formatting functions cost more than the rest of writing an attribute.
    wchar_t digits[24];
    wchar_t* first = digits + 24;
    // The negation is done unsigned, as the lowest long long has no positive counterpart: it
    // becomes 9223372036854775808 and is written in full.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)(value) : (unsigned long long)(value);
    do {
        *--first = wchar_t(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    return std::wstring(first, digits + 24);
}

std::wstring BoolToText(VARIANT_BOOL value)
{
    return value ? L"1" : L"0";
}

std::wstring ColorToText(long color)
{
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"#%02x%02x%02x", unsigned(color & 0xFF), unsigned((color >> 8) & 0xFF),
                  unsigned((color >> 16) & 0xFF));
    return buffer;
}

bool ParseUnsigned64(const std::wstring& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    std::uint64_t result = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        const std::uint64_t digit = std::uint64_t(c - L'0');
        // Checked before the multiplication, which would wrap unnoticed. After 1844674407370955161
        // a last digit 5 still passes and gives the largest value; a 6 lowers the quotient to
        // ...160 and is refused.
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    // Stored only once the whole text has passed, so a refused text leaves the caller's value as
    // it was.
    value = result;
    return true;
}

} // namespace rux::xmladapter
