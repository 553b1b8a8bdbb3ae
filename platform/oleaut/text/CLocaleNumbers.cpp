/*
 * Converts between numbers and text without regard to the process's locale, by handing the C
 * library a fixed "C" locale for reading and using std::to_chars for writing.
 */
#include "platform/oleaut/text/CLocaleNumbers.h"

#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <system_error>

namespace rux {

namespace {

locale_t ClassicLocale()
{
    // Made on the first call and kept for the life of the process, since every later conversion
    // shares it.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return classic;
}

} // namespace

double CLocaleWcstod(const wchar_t* text, wchar_t** end)
{
    return wcstod_l(text, end, ClassicLocale());
}

double CLocaleStrtod(const char* text, char** end)
{
    return strtod_l(text, end, ClassicLocale());
}

std::string CLocaleNumberText(double value, std::chars_format form, int precision)
{
    char buffer[400]; // 1e308 in fixed form has 309 digits before the point
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    // to_chars writes no closing zero, so the text's end is taken from the result.
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

} // namespace rux
