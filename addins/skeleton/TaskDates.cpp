#include "addins/skeleton/TaskDates.h"

#include "platform/oleaut/text/OleDate.h"

#include <cstdio>

namespace rux::addin {

namespace {

constexpr LONG kLocaleDate = 99;
constexpr LCID kUserDefaultLocale = 1024;
constexpr const wchar_t* kInvalidDate = L"Invalid DateTime";

// Day, month and year of the date with two-digit day and month, in the order the format gives.
CComBSTR FixedPattern(LONG dateFormat, DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return CComBSTR(kInvalidDate);
    wchar_t text[32];
    const unsigned day = time.wDay, month = time.wMonth, year = time.wYear;
    if (dateFormat == 1)
        std::swprintf(text, 32, L"%02u.%02u.%04u", day, month, year);
    else if (dateFormat == 2)
        std::swprintf(text, 32, L"%02u.%02u.%04u", month, day, year);
    else
        std::swprintf(text, 32, L"%04u.%02u.%02u", year, month, day);
    return CComBSTR(text);
}

CComBSTR LocaleDate(DATE date)
{
    CComBSTR text;
    if (FAILED(VarBstrFromDate(date, kUserDefaultLocale, LOCALE_NOUSEROVERRIDE | VAR_DATEVALUEONLY, &text)))
        return CComBSTR(kInvalidDate);
    return text;
}

} // namespace

CComBSTR FormatDateAs(LONG dateFormat, DATE date)
{
    if (dateFormat >= 1 && dateFormat <= 3)
        return FixedPattern(dateFormat, date);
    if (dateFormat == kLocaleDate)
        return LocaleDate(date);
    return CComBSTR(L"");
}

CComBSTR FormatTaskDate(IDocumentData* document, DATE date)
{
    LONG dateFormat = 0;
    if (document == nullptr || FAILED(document->get_DefaultDateFormat(&dateFormat)))
        dateFormat = 0;
    return FormatDateAs(dateFormat == 0 ? kLocaleDate : dateFormat, date);
}

} // namespace rux::addin
