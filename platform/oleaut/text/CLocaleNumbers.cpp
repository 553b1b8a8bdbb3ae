#include "platform/oleaut/text/CLocaleNumbers.h"

#include <cstdlib>
#include <cwchar>
#include <locale.h>

namespace rux {

namespace {

locale_t ClassicLocale()
{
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

} // namespace rux
