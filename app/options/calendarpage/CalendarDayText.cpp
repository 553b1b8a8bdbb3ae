/*
 * Converts the hours of a working period between fractions of a day and "HH:MM" text, and reads
 * names and day marks from the calendars. Parsing and formatting treat midnight at the end of a
 * day as 1.0 and "24:00", apart from 0 and "00:00". Nothing is kept between calls, but DayMark
 * moves the selected day of the calendar it is given.
 */
#include "app/options/calendarpage/CalendarDayText.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace rux::calendarpage {

namespace {

std::wstring HourMinute(double time)
{
    SYSTEMTIME fields{};
    if (!VariantTimeToSystemTime(time, &fields))
        return {};
    wchar_t text[8] = {};
    std::swprintf(text, 8, L"%02u:%02u", unsigned(fields.wHour), unsigned(fields.wMinute));
    return text;
}

} // namespace

std::optional<double> ParsePeriodText(const std::wstring& text)
{
    // Read whole in the form the boxes show: two hour digits, a colon, two minute digits.
    if (text.size() != 5 || text[2] != L':')
        return std::nullopt;
    for (size_t at : {0, 1, 3, 4})
        if (!std::iswdigit(text[at]))
            return std::nullopt;
    const int hours = (text[0] - L'0') * 10 + (text[1] - L'0');
    const int minutes = (text[3] - L'0') * 10 + (text[4] - L'0');
    // Hour 24 passes with minutes 00 alone: "24:00" is the day's end, "24:01" is refused.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0))
        return std::nullopt;
    // "09:30" gives 570 / 1440, about 0.3958.
    return (hours * 60 + minutes) / (24.0 * 60);
}

bool IsWholeHourText(const std::wstring& text)
{
    return ParsePeriodText(text) && text.compare(3, 2, L"00") == 0;
}

std::wstring PeriodStartText(double time)
{
    return time == 0 ? L"00:00" : HourMinute(time);
}

std::wstring PeriodEndText(double time)
{
    // HourMinute would see 1.0 as midnight of the next day and give "00:00".
    return time == 1.0 ? L"24:00" : HourMinute(time);
}

std::vector<std::wstring> CalendarNames(IGanttChartControl* chart)
{
    std::vector<std::wstring> names;
    CComPtr<ICalendars> calendars;
    LONG count = 0;
    if (!chart || FAILED(chart->get_Calendars(&calendars)) || !calendars || FAILED(calendars->get_Count(&count)))
        return names;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ICalendar> calendar;
        CComBSTR name;
        if (SUCCEEDED(calendars->Item(index, &calendar)) && calendar)
            calendar->get_Name(&name);
        // A calendar that cannot be read still adds an empty name, so that a position in the
        // result stays the calendar's index in the collection.
        names.push_back(name.m_str ? std::wstring(name.m_str, name.Length()) : std::wstring());
    }
    return names;
}

int DayMark(ICalendar& calendar, DATE day)
{
    // The queries below answer for the selected day, so the selection comes first.
    calendar.SelectDate(day);
    RuxWorkingDay kind = wdDefault;
    calendar.get_WorkingDay(&kind);
    if (kind == wdNotWorking)
        return 2;
    if (kind == wdNotDefault)
        return 3;
    double duration = 0;
    calendar.get_DurationDay(&duration);
    return std::fabs(duration) < 0.0001 ? 1 : 0;
}

} // namespace rux::calendarpage
