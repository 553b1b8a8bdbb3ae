#include "common/text/DateText.h"

#include "common/text/NewBstr.h"

#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <string>

namespace rux::common {

namespace {

constexpr double HoursPerDay = 24.0;

// Hours since 1899-12-30 00:00 on a straight time line: an OLE date before
// that day counts its time forward from the start of its day (-1.25 is
// 29 December 06:00), so its fraction is taken with the opposite sign.
double LinearHours(DATE date)
{
    const double wholeDays = std::trunc(date);
    const double timeOfDay = std::fabs(date - wholeDays);
    return (wholeDays + timeOfDay) * HoursPerDay;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'-' || c == L'.';
}

// Reads up to maxDigits digits (at least one) into value.
bool ReadNumber(LPCWSTR& text, int maxDigits, int& value)
{
    if (!IsDigit(*text))
        return false;
    value = 0;
    for (int read = 0; read < maxDigits && IsDigit(*text); ++read)
        value = value * 10 + (*text++ - L'0');
    return true;
}

// A separator that a digit follows.
bool ReadSeparator(LPCWSTR& text)
{
    if (!IsSeparator(text[0]) || !IsDigit(text[1]))
        return false;
    ++text;
    return true;
}

// Appends the number in decimal digits, as std::to_wstring writes it, without a formatted print per number:
// a long document writes several dates for each of its tasks.
void AppendDecimal(std::wstring& text, unsigned value)
{
    wchar_t digits[10];
    int count = 0;
    do {
        digits[count++] = wchar_t(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        text += digits[--count];
}

} // namespace

CComBSTR FormatDateText(DATE date)
{
    const double hours = std::floor(LinearHours(date) + 0.5);
    if (!std::isfinite(hours))
        return NewBstr(L"");
    const double day = std::floor(hours / HoursPerDay);
    const unsigned hour = unsigned(hours - day * HoursPerDay);
    SYSTEMTIME calendarDay{};
    if (!VariantTimeToSystemTime(day, &calendarDay))
        return NewBstr(L"");
    std::wstring text;
    AppendDecimal(text, calendarDay.wDay);
    text += L'/';
    AppendDecimal(text, calendarDay.wMonth);
    text += L'/';
    AppendDecimal(text, calendarDay.wYear);
    if (hour != 0) {
        text += L'.';
        AppendDecimal(text, hour);
    }
    return NewBstr(text);
}

bool ParseDateText(LPCWSTR text, DATE& date)
{
    if (text == nullptr)
        return false;
    int day = 0, month = 0, year = 0, hour = 0;
    if (!ReadNumber(text, 2, day) || !ReadSeparator(text) || !ReadNumber(text, 2, month) || !ReadSeparator(text) ||
        !ReadNumber(text, 4, year))
        return false;
    if (*text != L'\0') {
        if (!ReadSeparator(text) || !ReadNumber(text, 2, hour) || *text != L'\0' || hour >= 24)
            return false;
    }
    SYSTEMTIME parts{};
    parts.wYear = WORD(year);
    parts.wMonth = WORD(month);
    parts.wDay = WORD(day);
    DATE wholeDay = 0;
    if (!SystemTimeToVariantTime(&parts, &wholeDay))
        return false;
    // Before 30 December 1899 the time of day counts away from zero.
    const double timeOfDay = hour * (1.0 / HoursPerDay);
    date = wholeDay >= 0 ? wholeDay + timeOfDay : wholeDay - timeOfDay;
    return true;
}

} // namespace rux::common
