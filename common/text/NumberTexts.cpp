#include "common/text/NumberTexts.h"

#include <cmath>
#include <cstdio>

namespace rux::common {

std::wstring FormatDouble(double value)
{
    return FormatDouble(value, 15);
}

std::wstring FormatDouble(double value, int significantDigits)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
    std::wstring text;
    for (const char* c = buffer; *c != 0; ++c)
        text.push_back(*c == ',' ? L'.' : wchar_t(*c)); // the C locale's point whatever the process locale
    return text;
}

} // namespace rux::common
