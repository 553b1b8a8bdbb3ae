#include "addins/skeleton/TaskDates.h"

#include "platform/oleaut/text/DateTextParser.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cwctype>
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

// The order of day, month and year as the format writes them: "DMY", "MDY" or "YMD".
std::wstring FieldOrder(LONG dateFormat)
{
    if (dateFormat == 1)
        return L"DMY";
    if (dateFormat == 2)
        return L"MDY";
    if (dateFormat == 3)
        return L"YMD";
    std::wstring order;
    bool quoted = false;
    for (const wchar_t c : CurrentLocale()->Profile().shortDatePattern) {
        if (c == L'\'')
            quoted = !quoted;
        const wchar_t field = c == L'd' ? L'D' : c == L'M' ? L'M' : c == L'y' ? L'Y' : 0;
        if (!quoted && field != 0 && order.find(field) == std::wstring::npos)
            order += field;
    }
    return order.size() == 3 ? order : L"MDY";
}

bool IsDateBlank(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) || c == 0xA0 || c == 0x202F;
}

bool IsDateSeparator(wchar_t c)
{
    const std::wstring& locale = CurrentLocale()->Profile().dateSeparator;
    return c == L'.' || c == L'/' || c == L'-' || (locale.size() == 1 && locale[0] == c);
}

class DateScanner {
public:
    explicit DateScanner(std::wstring_view text) : text_(text) {}

    void SkipBlanks()
    {
        while (at_ < text_.size() && IsDateBlank(text_[at_]))
            ++at_;
    }
    // The digits at the scan point, at most `most` of them and at least one.
    std::optional<unsigned> Number(std::size_t most, std::size_t& digits)
    {
        unsigned value = 0;
        digits = 0;
        for (; at_ < text_.size() && text_[at_] >= L'0' && text_[at_] <= L'9'; ++at_, ++digits)
            value = value * 10 + static_cast<unsigned>(text_[at_] - L'0');
        if (digits == 0 || digits > most)
            return std::nullopt;
        return value;
    }
    bool Separator()
    {
        SkipBlanks();
        if (at_ >= text_.size() || !IsDateSeparator(text_[at_]))
            return false;
        ++at_;
        SkipBlanks();
        return true;
    }
    std::wstring_view Rest() const { return text_.substr(at_); }

private:
    std::wstring_view text_;
    std::size_t at_ = 0;
};

// Nothing but blanks, or a time of day alone.
bool IsTimeOrNothing(std::wstring_view rest)
{
    std::size_t first = 0;
    while (first < rest.size() && IsDateBlank(rest[first]))
        ++first;
    if (first == rest.size())
        return true;
    // A time needs a blank between it and the date.
    if (first == 0)
        return false;
    const auto time = ParseDateTimeText(rest.substr(first), CurrentLocale()->Profile(), 2000);
    return time && time->hasTime && !time->hasDate;
}

} // namespace

std::optional<DATE> ReadDateAs(LONG dateFormat, std::wstring_view text)
{
    const std::wstring order = FieldOrder(dateFormat);
    DateScanner scan(text);
    scan.SkipBlanks();
    std::array<unsigned, 3> fields{};
    std::size_t yearDigits = 0;
    for (std::size_t at = 0; at < 3; ++at) {
        if (at > 0 && !scan.Separator())
            return std::nullopt;
        std::size_t digits = 0;
        const auto number = scan.Number(order[at] == L'Y' ? 4 : 2, digits);
        if (!number)
            return std::nullopt;
        fields[at] = *number;
        if (order[at] == L'Y')
            yearDigits = digits;
    }
    if (!IsTimeOrNothing(scan.Rest()))
        return std::nullopt;
    SYSTEMTIME time{};
    for (std::size_t at = 0; at < 3; ++at) {
        const auto value = static_cast<WORD>(fields[at]);
        if (order[at] == L'D')
            time.wDay = value;
        else if (order[at] == L'M')
            time.wMonth = value;
        else
            time.wYear = yearDigits > 2 ? value : static_cast<WORD>(value < 30 ? 2000 + value : 1900 + value);
    }
    DATE date = 0;
    SYSTEMTIME back{};
    // A day beyond its month (31 April) would roll over; it is no date of the calendar.
    if (time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 || !SystemTimeToVariantTime(&time, &date) ||
        !VariantTimeToSystemTime(date, &back) || back.wDay != time.wDay || back.wMonth != time.wMonth ||
        back.wYear != time.wYear)
        return std::nullopt;
    return date;
}

std::optional<DATE> ReadTaskDate(IDocumentData* document, std::wstring_view text)
{
    return ReadDateAs(TaskDateFormat(document), text);
}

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
