/*
 * Converts the text values of a map into numbers, dates and link types without failing on odd
 * input: numbers and labels fall back to a default, and a date that cannot be read comes back as
 * none, so the caller can leave the task's date alone.
 */
#include "addins/exchange/mapferry/MapTaskValues.h"

#include "platform/oleaut/text/OleDate.h"

#include <limits>

namespace rux::mapferry {

namespace {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads 1 to most digits at text[at], moving at past them; none when no digit stands there.
std::optional<int> Digits(std::wstring_view text, std::size_t& at, std::size_t most)
{
    int value = 0;
    std::size_t read = 0;
    while (at < text.size() && read < most && IsDigit(text[at])) {
        value = value * 10 + (text[at++] - L'0');
        ++read;
    }
    return read == 0 ? std::nullopt : std::optional<int>(value);
}

// month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

LONG LeadingNumber(std::wstring_view text)
{
    long long value = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - L'0');
        // Testing after each digit stops long before long long could overflow, however many digits
        // follow.
        if (value > std::numeric_limits<LONG>::max())
            return std::numeric_limits<LONG>::max();
    }
    return static_cast<LONG>(value);
}

int PriorityDigit(std::wstring_view text)
{
    return !text.empty() && IsDigit(text.back()) ? text.back() - L'0' : 0;
}

std::optional<DATE> ParseMapDate(std::wstring_view text)
{
    // The cut drops a time of day: "2024-03-05T08:00:00" is read as "2024-03-05".
    text = text.substr(0, 10);
    std::size_t at = 0;
    const std::optional<int> year = Digits(text, at, 4);
    if (!year || at >= text.size() || text[at++] != L'-')
        return std::nullopt;
    const std::optional<int> month = Digits(text, at, 2);
    if (!month || at >= text.size() || text[at++] != L'-')
        return std::nullopt;
    const std::optional<int> day = Digits(text, at, 2);
    // The month is checked before DaysInMonth uses it. A third day digit is refused, so
    // "2024-1-123" is no date, but another character may follow: "2024-3-5T0" is March 5. Years
    // below 100 are refused.
    if (!day || (at < text.size() && IsDigit(text[at])) || *year < 100 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return std::nullopt;
    SYSTEMTIME parts{};
    parts.wYear = static_cast<WORD>(*year);
    parts.wMonth = static_cast<WORD>(*month);
    parts.wDay = static_cast<WORD>(*day);
    DATE date = 0;
    if (!SystemTimeToVariantTime(&parts, &date))
        return std::nullopt;
    return date;
}

RuxDependencyType DependencyTypeOfLabel(std::wstring_view label)
{
    if (label == L"SF")
        return dtStartToFinish;
    if (label == L"FF")
        return dtFinishToFinish;
    if (label == L"SS")
        return dtStartToStart;
    return dtFinishToStart;
}

} // namespace rux::mapferry
