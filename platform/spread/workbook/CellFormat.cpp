#include "platform/spread/workbook/CellFormat.h"

#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <optional>
#include <string_view>

namespace rux::spread {

namespace {

constexpr LCID kUserLocale = 0x400;

// Rounds half away from zero, as people expect of shown figures (printf rounds 2.25 to 2.2).
std::wstring Fixed(double value, int places)
{
    double scale = std::pow(10.0, places);
    double scaled = value * scale;
    if (std::fabs(scaled) < 1e15)
        value = std::round(std::round(scaled * 1e6) / 1e6) / scale;
    return ShownFixed(value, places);
}

constexpr std::array<const wchar_t*, 12> kMonthAbbreviations = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                                                L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};

// Day, month and year in the order of the format, the year with that many digits; the locale's short date for the
// default format.
std::wstring OrderedDateText(double value, int format, int yearDigits)
{
    SYSTEMTIME time{};
    if (format == kDateFormatDefault || !VariantTimeToSystemTime(value, &time)) {
        CComBSTR text;
        if (FAILED(VarBstrFromDate(value, kUserLocale, VAR_DATEVALUEONLY, &text)))
            return GeneralNumberText(value);
        return std::wstring(text.m_str != nullptr ? text.m_str : L"");
    }
    const int day = time.wDay;
    const int month = time.wMonth;
    const int year = yearDigits == 2 ? time.wYear % 100 : time.wYear;
    wchar_t buffer[32];
    switch (format) {
    case 0:
        std::swprintf(buffer, std::size(buffer), L"%02d-%ls-%0*d", day,
                      kMonthAbbreviations[static_cast<std::size_t>(month - 1)], yearDigits, year);
        break;
    case 1: std::swprintf(buffer, std::size(buffer), L"%02d/%02d/%0*d", day, month, yearDigits, year); break;
    case 2: std::swprintf(buffer, std::size(buffer), L"%02d/%02d/%0*d", month, day, yearDigits, year); break;
    default: std::swprintf(buffer, std::size(buffer), L"%0*d/%02d/%02d", yearDigits, year, month, day); break;
    }
    return buffer;
}

// What a character tells a number's reading: one no number holds ends it at once.
enum class NumberChar : unsigned char { Other, Blank, Digit, Point, Comma, Never };

constexpr std::array<NumberChar, 128> NumberChars()
{
    std::array<NumberChar, 128> kinds{};
    kinds[L' '] = kinds[L'\t'] = NumberChar::Blank;
    for (wchar_t c = L'0'; c <= L'9'; ++c)
        kinds[c] = NumberChar::Digit;
    kinds[L'.'] = NumberChar::Point;
    kinds[L','] = NumberChar::Comma;
    kinds[L'/'] = kinds[L':'] = kinds[L';'] = NumberChar::Never;
    // Letters beyond those of hexadecimal digits and exponents: no finite number.
    for (wchar_t c = L'g'; c <= L'z'; ++c)
        if (c != L'x' && c != L'p')
            kinds[c] = kinds[c - 0x20] = NumberChar::Never;
    return kinds;
}

// Numbers are typed with the user's decimal mark, as cells show them: the mark becomes the point the
// conversion reads; a point that is not the user's mark makes the text no number.
bool WithPointForUserMark(std::wstring& text)
{
    const std::wstring mark = UserDecimalMark();
    if (mark == L".")
        return true;
    if (text.find(L'.') != std::wstring::npos)
        return false;
    if (const std::size_t at = text.find(mark); at != std::wstring::npos)
        text.replace(at, mark.size(), L".");
    return true;
}

// A text cell's reading of a number: the C library's forms with the user's decimal mark, blanks around
// it allowed. A blank inside makes the text no number, so "1 2" stays the text typed, never 12.
bool ReadNumber(std::wstring_view text, double* number)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(L" \t") + 1 - first);
    // Most texts written to cells are words or dates: a character no number holds ends the reading
    // before anything is copied or parsed.
    // A number holds one decimal mark at most, whichever of the two the locale reads: a date such as
    // "14.12.2026" ends here too.
    static constexpr std::array<NumberChar, 128> kKinds = NumberChars();
    bool digits = false;
    int points = 0;
    int commas = 0;
    for (wchar_t c : text) {
        const NumberChar kind = static_cast<unsigned>(c) < kKinds.size() ? kKinds[static_cast<unsigned>(c)]
                                                                         : NumberChar::Other;
        switch (kind) {
        case NumberChar::Other: break;
        case NumberChar::Digit: digits = true; break;
        case NumberChar::Point:
            if (++points > 1)
                return false;
            break;
        case NumberChar::Comma:
            if (++commas > 1)
                return false;
            break;
        case NumberChar::Blank:
        case NumberChar::Never: return false;
        }
    }
    if (!digits)
        return false;
    // Only a text that may be a number is copied, for the terminating zero the conversion reads up to.
    std::wstring read(text);
    if (!WithPointForUserMark(read))
        return false;
    wchar_t* end = nullptr;
    double value = CLocaleWcstod(read.c_str(), &end);
    if (end == read.c_str() || *end != L'\0' || !std::isfinite(value))
        return false;
    *number = value;
    return true;
}

// A two-digit year is of this century below 30, else of the last one.
int WholeYear(int year, std::size_t digits)
{
    return digits <= 2 ? year + (year < 30 ? 2000 : 1900) : year;
}

// The date of a calendar day, false when the day does not exist (31 April, 29 February 2027).
bool CalendarDate(int year, int month, int day, double* date)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[static_cast<std::size_t>(month - 1)] || (month == 2 && day == 29 && !leap))
        return false;
    SYSTEMTIME time{};
    time.wDay = static_cast<WORD>(day);
    time.wMonth = static_cast<WORD>(month);
    time.wYear = static_cast<WORD>(year);
    return SystemTimeToVariantTime(&time, date) != 0;
}

// One part of a date: up to four digits, or (where letters are allowed) a month's abbreviation.
struct TypedDatePart {
    int number = 0;
    std::size_t digits = 0;
    int month = 0; // 1 to 12 for a month's abbreviation
};

// The three parts of a whole date text, blanks around it allowed, parted by "/", "." or "-".
bool SplitDate(std::wstring_view text, std::array<TypedDatePart, 3>* parts)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(L" \t") + 1 - first);
    std::size_t at = 0;
    for (std::size_t index = 0; index < parts->size(); ++index) {
        if (index > 0) {
            if (at >= text.size() || std::wstring_view(L"/.-").find(text[at]) == std::wstring_view::npos)
                return false;
            ++at;
        }
        TypedDatePart& part = (*parts)[index];
        const std::size_t start = at;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - start < 4)
            part.number = part.number * 10 + (text[at++] - L'0');
        part.digits = at - start;
        if (part.digits == 0) {
            std::wstring letters;
            while (at < text.size() && std::iswalpha(text[at]) && letters.size() < 3)
                letters += static_cast<wchar_t>(std::towupper(text[at++]));
            for (std::size_t month = 0; month < kMonthAbbreviations.size(); ++month)
                if (letters == kMonthAbbreviations[month])
                    part.month = static_cast<int>(month) + 1;
            if (part.month == 0)
                return false;
        }
    }
    return at == text.size();
}

// Reads a whole date in the order of the date format: day, month, year for 0 ("25-DEC-24", the month also
// as its number) and 1, month, day, year for 2, year, month, day for 3. Nothing else is read: a text in
// another order, with a part missing or with anything after it is no date of the cell's.
bool ReadOrderedDate(std::wstring_view text, int format, double* date)
{
    std::array<TypedDatePart, 3> parts;
    if (!SplitDate(text, &parts))
        return false;
    const TypedDatePart& day = format == 2 ? parts[1] : format == 3 ? parts[2] : parts[0];
    const TypedDatePart& month = format == 2 ? parts[0] : parts[1];
    const TypedDatePart& year = format == 3 ? parts[0] : parts[2];
    // Only the month of format 0 may be written with letters; a year has two or four digits.
    if (day.digits == 0 || year.digits == 0 || (month.digits == 0 && format != 0) ||
        (year.digits != 2 && year.digits != 4))
        return false;
    return CalendarDate(WholeYear(year.number, year.digits), month.digits > 0 ? month.number : month.month, day.number,
                        date);
}

} // namespace

bool IsNumericType(CellType type)
{
    switch (type) {
    case CellType::Date:
    case CellType::Float:
    case CellType::Integer:
    case CellType::Time:
    case CellType::Currency:
    case CellType::Number:
    case CellType::Percent:
    case CellType::Scientific:
    case CellType::CheckBox: return true;
    default: return false;
    }
}

std::wstring DisplayText(const CellValue& value, const CellStyle& style)
{
    if (value.kind != CellValue::Kind::Number)
        return value.kind == CellValue::Kind::Text      ? value.text
               : value.kind == CellValue::Kind::Error   ? ErrorText(value.error)
               : value.kind == CellValue::Kind::Boolean ? (value.number != 0 ? L"TRUE" : L"FALSE")
                                                        : L"";
    double number = value.number;
    switch (style.Type()) {
    case CellType::Date: return OrderedDateText(number, style.dateFormat, 2);
    case CellType::Number:
    case CellType::Float: return Fixed(number, style.decimalPlaces);
    case CellType::Currency: return style.currencySymbol + Fixed(number, style.decimalPlaces);
    case CellType::Integer: return Fixed(std::round(number), 0);
    case CellType::Percent: return Fixed(number, style.percentDecimalPlaces) + L"%";
    case CellType::Scientific: {
        return ShownScientific(number, style.decimalPlaces);
    }
    default: return GeneralNumberText(number);
    }
}

bool ParseInputValue(std::wstring_view text, const CellStyle& style, CellValue* value)
{
    if (text.empty()) {
        *value = CellValue::Empty();
        return true;
    }
    double number = 0.0;
    switch (style.Type()) {
    case CellType::Date:
        if (ReadDateOfFormat(text, style.dateFormat, &number)) {
            *value = CellValue::FromNumber(number);
            return true;
        }
        break;
    // Cells of numbers read what the user types as every typed number is read: whole, in the user's
    // locale; a text that is no number stays a text.
    case CellType::Percent: {
        std::wstring_view digits = text;
        if (digits.ends_with(L'%'))
            digits.remove_suffix(1);
        if (const std::optional<double> typed = ReadTypedNumber(digits)) {
            *value = CellValue::FromNumber(*typed);
            return true;
        }
        break;
    }
    case CellType::Currency: {
        std::wstring_view digits = text;
        if (!style.currencySymbol.empty() && digits.starts_with(style.currencySymbol))
            digits.remove_prefix(style.currencySymbol.size());
        if (const std::optional<double> typed = ReadTypedNumber(digits)) {
            *value = CellValue::FromNumber(*typed);
            return true;
        }
        break;
    }
    case CellType::Integer:
        if (const std::optional<double> typed = ReadTypedNumber(text)) {
            *value = CellValue::FromNumber(std::round(*typed));
            return true;
        }
        break;
    case CellType::Float:
    case CellType::Number:
    case CellType::Scientific:
        if (const std::optional<double> typed = ReadTypedNumber(text)) {
            *value = CellValue::FromNumber(*typed);
            return true;
        }
        break;
    case CellType::StaticText:
    case CellType::ComboBox:
    case CellType::Button:
    case CellType::Pic:
    case CellType::Picture:
    case CellType::OwnerDrawn: break;
    default:
        if (ReadNumber(text, &number)) {
            *value = CellValue::FromNumber(number);
            return true;
        }
        break;
    }
    return false;
}

std::wstring DateFormPicture(std::int32_t format)
{
    switch (format) {
    case 0: return L"dd-MMM-yyyy";
    case 1: return L"dd/MM/yyyy";
    case 2: return L"MM/dd/yyyy";
    case 3: return L"yyyy/MM/dd";
    default: return CurrentLocale()->Profile().shortDatePattern;
    }
}

std::wstring DateEditText(double date, std::int32_t format)
{
    return OrderedDateText(date, format >= 0 && format <= 3 ? format : kDateFormatDefault, 4);
}

bool ReadDateOfFormat(std::wstring_view text, std::int32_t format, double* date)
{
    if (format >= 0 && format <= 3)
        return ReadOrderedDate(text, format, date);
    // The default format is the locale's short date, read as the locale writes it.
    DATE parsed = 0;
    if (SUCCEEDED(VarDateFromStr(std::wstring(text).c_str(), kUserLocale, VAR_DATEVALUEONLY, &parsed))) {
        *date = parsed;
        return true;
    }
    return false;
}

CellValue ParseInput(const std::wstring& text, const CellStyle& style)
{
    CellValue value;
    return ParseInputValue(text, style, &value) ? value : CellValue::FromText(text);
}

} // namespace rux::spread
