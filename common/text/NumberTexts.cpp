/*
 * Writes doubles as wide text independent of the locale; the public functions only choose notation
 * and precision for one shared helper.
 */
#include "common/text/NumberTexts.h"

#include "platform/oleaut/text/CLocaleNumbers.h"

#include <charconv>
#include <cmath>

namespace rux::common {

namespace {

// The C locale's form, with its point, whatever the process's number locale.
std::wstring Written(double value, std::chars_format form, int precision)
{
    const std::string text = CLocaleNumberText(std::isfinite(value) ? value : 0, form, precision);
    // Digits, sign, point and exponent are ASCII, so widening each char is enough. An empty
    // conversion result becomes "0".
    return text.empty() ? std::wstring(L"0") : std::wstring(text.begin(), text.end());
}

} // namespace

std::wstring FormatDouble(double value)
{
    return FormatDouble(value, 15);
}

std::wstring FormatDouble(double value, int significantDigits)
{
    return Written(value, std::chars_format::general, significantDigits);
}

std::wstring FormatFixed(double value, int places)
{
    return Written(value, std::chars_format::fixed, places);
}

} // namespace rux::common
