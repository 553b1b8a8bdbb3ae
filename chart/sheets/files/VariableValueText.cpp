/*
 * Turns doubles into parameter text and back. The size of the value picks fixed or exponent
 * notation, zeros are then cut from the mantissa, and anything not finite becomes zero in both
 * directions.
 */
#include "chart/sheets/files/VariableValueText.h"

#include "common/text/TextValues.h"

#include <cmath>
#include <cstdio>

using rux::common::ParseDouble;

namespace rux::sheets {

namespace {

constexpr int kDigits = 20;

// Drops the zeros that end the fraction of a mantissa, keeping the point.
std::string WithoutTrailingZeros(std::string mantissa)
{
    const std::size_t point = mantissa.find('.');
    // Without a point the final zeros are integer digits: 1e19 prints no decimals and must only
    // gain a point.
    if (point == std::string::npos)
        return mantissa + ".";
    std::size_t end = mantissa.size();
    while (end > point + 1 && mantissa[end - 1] == '0')
        --end;
    return mantissa.substr(0, end);
}

} // namespace

std::wstring FormatVariableValue(double value)
{
    if (!std::isfinite(value) || value == 0)
        return L"0.";
    char buffer[80];
    std::string text;
    const double magnitude = std::fabs(value);
    if (magnitude >= 0.1 && magnitude < 1e20) {
        const int integerDigits = magnitude < 1 ? 0 : int(std::floor(std::log10(magnitude))) + 1;
        // The digits before the point use up the budget: 1234.5 has 4, leaving 16 decimals.
        const int decimals = std::max(0, kDigits - std::max(integerDigits, 1));
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        text = WithoutTrailingZeros(buffer);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*e", kDigits - 1, value);
        std::string all = buffer;
        const std::size_t e = all.find('e');
        // Only the mantissa is trimmed, as the exponent's own zeros count: 0.0625 gives
        // "6.25e-02".
        text = WithoutTrailingZeros(all.substr(0, e)) + all.substr(e);
    }
    for (char& c : text)
        if (c == ',')
            c = '.';
    return std::wstring(text.begin(), text.end());
}

double ParseVariableValue(const std::wstring& text)
{
    DOUBLE value = 0;
    ParseDouble(text.c_str(), value);
    return std::isfinite(value) ? value : 0;
}

} // namespace rux::sheets
