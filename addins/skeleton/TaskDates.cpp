#include "addins/skeleton/TaskDates.h"

#include "platform/oleaut/text/OleDate.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace rux::addin {

namespace {

constexpr LONG kLocaleDate = 99;
constexpr LCID kUserDefaultLocale = 1024;
constexpr const wchar_t* kInvalidDate = L"Invalid DateTime";

// Writes the number, below 100, as two digits.
wchar_t* PutTwoDigits(wchar_t* at, unsigned value)
{
    *at++ = static_cast<wchar_t>(L'0' + value / 10);
    *at++ = static_cast<wchar_t>(L'0' + value % 10);
    return at;
}

// The calendar date of a whole day from day 0 (30 December 1899) to the last day a date may have,
// worked out directly: most task dates are whole days, which need no time of day rounded into them.
bool WholeDayDate(DATE date, unsigned& year, unsigned& month, unsigned& day)
{
    if (!(date >= 0 && date < 2958466.0) || date != std::floor(date))
        return false;
    // Days since 1 March of year 0, in 400-year eras of the Gregorian calendar.
    const auto days = static_cast<unsigned long>(date) + 693899;
    const unsigned long era = days / 146097;
    const auto ofEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (ofEra - ofEra / 1460 + ofEra / 36524 - ofEra / 146096) / 365;
    const unsigned ofYear = ofEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned fromMarch = (5 * ofYear + 2) / 153;
    day = ofYear - (153 * fromMarch + 2) / 5 + 1;
    month = fromMarch < 10 ? fromMarch + 3 : fromMarch - 9;
    year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

// Day, month and year of the date with two-digit day and month, in the order the format gives.
void FixedPattern(LONG dateFormat, DATE date, FixedDateText& out)
{
    unsigned day = 0, month = 0, year = 0;
    if (SYSTEMTIME time{}; !WholeDayDate(date, year, month, day)) {
        if (!VariantTimeToSystemTime(date, &time)) {
            const std::wstring_view invalid = kInvalidDate;
            std::copy(invalid.begin(), invalid.end(), out.chars);
            out.length = static_cast<unsigned>(invalid.size());
            return;
        }
        day = time.wDay;
        month = time.wMonth;
        year = time.wYear;
    }
    // Years run from 100 to 9999: four digits each, zeros in front.
    const unsigned first = dateFormat == 3 ? year : dateFormat == 2 ? month : day;
    const unsigned second = dateFormat == 3 ? month : dateFormat == 2 ? day : month;
    const unsigned third = dateFormat == 3 ? day : year;
    wchar_t* at = out.chars;
    if (dateFormat == 3)
        at = PutTwoDigits(at, first / 100);
    at = PutTwoDigits(at, first % 100);
    *at++ = L'.';
    at = PutTwoDigits(at, second);
    *at++ = L'.';
    if (dateFormat != 3)
        at = PutTwoDigits(at, third / 100);
    at = PutTwoDigits(at, third % 100);
    out.length = static_cast<unsigned>(at - out.chars);
}

CComBSTR LocaleDate(DATE date)
{
    CComBSTR text;
    if (FAILED(VarBstrFromDate(date, kUserDefaultLocale, LOCALE_NOUSEROVERRIDE | VAR_DATEVALUEONLY, &text)))
        return CComBSTR(kInvalidDate);
    return text;
}

} // namespace

bool FormatFixedDate(LONG dateFormat, DATE date, FixedDateText& text)
{
    if (dateFormat < 1 || dateFormat > 3)
        return false;
    FixedPattern(dateFormat, date, text);
    return true;
}

CComBSTR FormatDateAs(LONG dateFormat, DATE date)
{
    if (FixedDateText text; FormatFixedDate(dateFormat, date, text))
        return CComBSTR(static_cast<int>(text.length), text.chars);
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
