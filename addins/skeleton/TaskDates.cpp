#include "addins/skeleton/TaskDates.h"

#include "platform/oleaut/text/OleDate.h"

namespace rux::addin {

namespace {

constexpr LONG kLocaleDate = 99;
constexpr LCID kUserDefaultLocale = 1024;
constexpr const wchar_t* kInvalidDate = L"Invalid DateTime";

// Appends the number with at least the given count of digits, zeros in front.
wchar_t* PutDigits(wchar_t* at, unsigned value, int least)
{
    wchar_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; least > count; --least)
        *at++ = L'0';
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// Day, month and year of the date with two-digit day and month, in the order the format gives.
CComBSTR FixedPattern(LONG dateFormat, DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return CComBSTR(kInvalidDate);
    const unsigned day = time.wDay, month = time.wMonth, year = time.wYear;
    const unsigned first = dateFormat == 3 ? year : dateFormat == 2 ? month : day;
    const unsigned second = dateFormat == 3 ? month : dateFormat == 2 ? day : month;
    const unsigned third = dateFormat == 3 ? day : year;
    wchar_t text[32];
    wchar_t* at = PutDigits(text, first, dateFormat == 3 ? 4 : 2);
    *at++ = L'.';
    at = PutDigits(at, second, 2);
    *at++ = L'.';
    at = PutDigits(at, third, dateFormat == 3 ? 2 : 4);
    *at = L'\0';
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

LONG TaskDateFormat(IDocumentData* document)
{
    LONG dateFormat = 0;
    if (document == nullptr || FAILED(document->get_DefaultDateFormat(&dateFormat)))
        dateFormat = 0;
    return dateFormat == 0 ? kLocaleDate : dateFormat;
}

CComBSTR FormatTaskDate(IDocumentData* document, DATE date)
{
    return FormatDateAs(TaskDateFormat(document), date);
}

} // namespace rux::addin
