/*
 * Turns a version-1 date text into an OLE date and supplies today's date as a default. The parser
 * moves one position through the text, number and separator in turn, and any step that does not
 * fit ends it. The day is then converted and converted back to see that the calendar has it, and
 * only after that are the eighths added and the caller's date written.
 */
#include "addins/exchange/heirloom/VersionOneDate.h"

#include "platform/oleaut/text/OleDate.h"

namespace rux::heirloom {

namespace {

bool IsSeparator(wchar_t c)
{
    // Each separator is checked by itself, so a text may mix them, as in "5/3-2004".
    return c == L'/' || c == L'-' || c == L'.';
}

// Reads one to maxDigits digits at position; false when there is none.
bool ReadNumber(std::wstring_view text, std::size_t& position, std::size_t maxDigits, int& number)
{
    // The digit limit also keeps number from overflowing. Surplus digits stay unread for the next
    // step to refuse: in "123.3.2004" the day is 12 and the separator check then meets "3".
    const std::size_t start = position;
    number = 0;
    while (position < text.size() && position - start < maxDigits && text[position] >= L'0' && text[position] <= L'9')
        number = number * 10 + (text[position++] - L'0');
    return position > start;
}

bool ReadSeparator(std::wstring_view text, std::size_t& position)
{
    if (position >= text.size() || !IsSeparator(text[position]))
        return false;
    ++position;
    return true;
}

} // namespace

bool ParseVersionOneDate(std::wstring_view text, DATE& date)
{
    std::size_t position = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!ReadNumber(text, position, 2, day) || !ReadSeparator(text, position) ||
        !ReadNumber(text, position, 2, month) || !ReadSeparator(text, position) || !ReadNumber(text, position, 4, year))
        return false;
    int eighths = 0;
    if (position < text.size()) {
        // An eighth must follow its separator and end the text, so "5.3.2004." and "5.3.2004.45"
        // are both refused.
        if (!ReadSeparator(text, position) || !ReadNumber(text, position, 1, eighths) || eighths > 7 ||
            position != text.size())
            return false;
    }
    SYSTEMTIME asked{};
    asked.wYear = static_cast<WORD>(year);
    asked.wMonth = static_cast<WORD>(month);
    asked.wDay = static_cast<WORD>(day);
    DOUBLE converted = 0;
    SYSTEMTIME back{};
    // The way back catches a day that the conversion moved instead of refusing, as when 31.02.2005
    // becomes a day in March.
    if (!SystemTimeToVariantTime(&asked, &converted) || !VariantTimeToSystemTime(converted, &back) ||
        back.wYear != asked.wYear || back.wMonth != asked.wMonth || back.wDay != asked.wDay)
        return false;
    // Before 1899-12-30 the time of day counts away from zero too.
    date = converted < 0 ? converted - eighths / 8.0 : converted + eighths / 8.0;
    return true;
}

DATE TodayAtMidnight()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Only the calendar fields are copied, so the time fields stay zero.
    SYSTEMTIME midnight{};
    midnight.wYear = now.wYear;
    midnight.wMonth = now.wMonth;
    midnight.wDay = now.wDay;
    DOUBLE date = 0;
    SystemTimeToVariantTime(&midnight, &date);
    return date;
}

} // namespace rux::heirloom
