#include "common/text/NumberTexts.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rux::common {

namespace {

// The C locale's form, with its point, whatever the process's number locale.
std::wstring Written(double value, std::chars_format form, int precision)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[400]; // 1e308 in fixed form has 309 digits before the point
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    if (result.ec != std::errc())
        return L"0";
    return std::wstring(buffer, result.ptr);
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
