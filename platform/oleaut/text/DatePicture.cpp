/*
 * Writes a SYSTEMTIME as text by walking a picture from left to right. A run of one field letter
 * becomes one field whose form depends on the length of the run, quoted text goes through
 * CopyQuoted, and other characters are copied as they stand. Separators therefore come from the
 * picture, while the profile supplies only names and designators.
 */
#include "platform/oleaut/text/DatePicture.h"

#include <algorithm>

namespace rux {
namespace {

std::wstring Number(unsigned value, std::size_t minimumDigits)
{
    std::wstring digits = std::to_wstring(value);
    if (digits.size() < minimumDigits)
        digits.insert(0, minimumDigits - digits.size(), L'0');
    return digits;
}

std::wstring DayField(const SYSTEMTIME& t, std::size_t count, const LocaleProfile& p)
{
    if (count <= 2)
        return Number(t.wDay, count);
    // The name follows wDayOfWeek, not the date, so the caller must have set it; the remainder
    // keeps the index inside the seven names.
    const unsigned weekday = t.wDayOfWeek % 7;
    return count == 3 ? p.abbreviatedDayNames[weekday] : p.dayNames[weekday];
}

std::wstring MonthField(const SYSTEMTIME& t, std::size_t count, const LocaleProfile& p)
{
    if (count <= 2)
        return Number(t.wMonth, count);
    // Turns month 1-12 into index 0-11: 1 + 11 = 12 gives 0, 12 + 11 = 23 gives 11.
    const unsigned index = (t.wMonth + 11u) % 12u;
    return count == 3 ? p.abbreviatedMonthNames[index] : p.monthNames[index];
}

std::wstring YearField(const SYSTEMTIME& t, std::size_t count)
{
    // 2007 is "7" for y and "07" for yy; longer runs give all four digits.
    if (count <= 2)
        return Number(t.wYear % 100, count);
    return Number(t.wYear, 4);
}

std::wstring HourField(const SYSTEMTIME& t, wchar_t letter, std::size_t count)
{
    unsigned hour = t.wHour;
    if (letter == L'h') {
        // Hours 0 and 12 both leave 0 and are written as 12; 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    return Number(hour, std::min<std::size_t>(count, 2));
}

std::wstring DesignatorField(const SYSTEMTIME& t, std::size_t count, const LocaleProfile& p)
{
    const std::wstring& designator = t.wHour < 12 ? p.amDesignator : p.pmDesignator;
    return count == 1 ? designator.substr(0, 1) : designator;
}

std::wstring Field(const SYSTEMTIME& t, wchar_t letter, std::size_t count, const LocaleProfile& p)
{
    switch (letter) {
    case L'd': return DayField(t, count, p);
    case L'M': return MonthField(t, count, p);
    case L'y': return YearField(t, count);
    case L'h':
    case L'H': return HourField(t, letter, count);
    case L'm': return Number(t.wMinute, std::min<std::size_t>(count, 2));
    case L's': return Number(t.wSecond, std::min<std::size_t>(count, 2));
    case L't': return DesignatorField(t, count, p);
    default: return {}; // era
    }
}

// Copies quoted text starting after the opening quote; '' inside is one quote.
std::size_t CopyQuoted(std::wstring_view picture, std::size_t i, std::wstring& out)
{
    while (i < picture.size()) {
        if (picture[i] != L'\'') {
            out += picture[i++];
        } else if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
            out += L'\'';
            i += 2;
        } else {
            return i + 1;
        }
    }
    // No closing quote: the rest of the picture was copied as text, and the scan ends.
    return i;
}

} // namespace

std::wstring FormatDatePicture(const SYSTEMTIME& time, std::wstring_view picture, const LocaleProfile& profile)
{
    // g is listed so that its run is dropped from the output instead of copied as text.
    static constexpr std::wstring_view kFieldLetters = L"dMyhHmstg";
    std::wstring out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            i = CopyQuoted(picture, i + 1, out);
            continue;
        }
        if (kFieldLetters.find(c) == std::wstring_view::npos) {
            out += c;
            ++i;
            continue;
        }
        std::size_t count = 1;
        while (i + count < picture.size() && picture[i + count] == c)
            ++count;
        out += Field(time, c, count, profile);
        i += count;
    }
    return out;
}

} // namespace rux
