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

std::wstring DateText(double value, int format)
{
    SYSTEMTIME time{};
    if (format == kDateFormatDefault || !VariantTimeToSystemTime(value, &time)) {
        CComBSTR text;
        if (FAILED(VarBstrFromDate(value, kUserLocale, VAR_DATEVALUEONLY, &text)))
            return GeneralNumberText(value);
        return std::wstring(text.m_str != nullptr ? text.m_str : L"");
    }
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    int day = time.wDay;
    int month = time.wMonth;
    int year = time.wYear % 100;
    wchar_t buffer[32];
    switch (format) {
    case 0: std::swprintf(buffer, std::size(buffer), L"%02d-%ls-%02d", day, kMonths[month - 1], year); break;
    case 1: std::swprintf(buffer, std::size(buffer), L"%02d/%02d/%02d", day, month, year); break;
    case 2: std::swprintf(buffer, std::size(buffer), L"%02d/%02d/%02d", month, day, year); break;
    default: std::swprintf(buffer, std::size(buffer), L"%02d/%02d/%02d", year, month, day); break;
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

// Reads day, month and year in the order of the date format (1, 2 or 3).
bool ReadOrderedDate(const std::wstring& text, int format, double* date)
{
    int parts[3] = {0, 0, 0};
    wchar_t separators[2] = {0, 0};
    if (std::swscanf(text.c_str(), L"%d%lc%d%lc%d", &parts[0], &separators[0], &parts[1], &separators[1], &parts[2]) !=
        5)
        return false;
    SYSTEMTIME time{};
    int day = format == 1 ? parts[0] : format == 2 ? parts[1] : parts[2];
    int month = format == 1 ? parts[1] : format == 2 ? parts[0] : parts[1];
    int year = format == 3 ? parts[0] : parts[2];
    if (year < 100)
        year += year < 30 ? 2000 : 1900;
    time.wDay = static_cast<WORD>(day);
    time.wMonth = static_cast<WORD>(month);
    time.wYear = static_cast<WORD>(year);
    return day > 0 && month > 0 && SystemTimeToVariantTime(&time, date);
}

// Reads "25-DEC-24", the form of date format 0, month names in any letter case.
bool ReadMonthNameDate(const std::wstring& text, double* date)
{
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    int day = 0;
    int year = 0;
    wchar_t month[4] = {};
    if (std::swscanf(text.c_str(), L"%d-%3l[A-Za-z]-%d", &day, month, &year) != 3)
        return false;
    for (wchar_t& c : month)
        c = static_cast<wchar_t>(std::towupper(c));
    for (int index = 0; index < 12; ++index)
        if (std::wstring_view(month) == kMonths[index]) {
            SYSTEMTIME time{};
            time.wDay = static_cast<WORD>(day);
            time.wMonth = static_cast<WORD>(index + 1);
            time.wYear = static_cast<WORD>(year < 100 ? year + (year < 30 ? 2000 : 1900) : year);
            return day > 0 && SystemTimeToVariantTime(&time, date);
        }
    return false;
}

bool ReadDate(const std::wstring& text, int format, double* date)
{
    if (format == 0 && ReadMonthNameDate(text, date))
        return true;
    if ((format == 1 || format == 2 || format == 3) && ReadOrderedDate(text, format, date))
        return true;
    DATE parsed = 0;
    if (SUCCEEDED(VarDateFromStr(text.c_str(), kUserLocale, 0, &parsed))) {
        *date = parsed;
        return true;
    }
    return false;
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
    case CellType::Date: return DateText(number, style.dateFormat);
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
        if (ReadDate(std::wstring(text), style.dateFormat, &number)) {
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

CellValue ParseInput(const std::wstring& text, const CellStyle& style)
{
    CellValue value;
    return ParseInputValue(text, style, &value) ? value : CellValue::FromText(text);
}

} // namespace rux::spread
