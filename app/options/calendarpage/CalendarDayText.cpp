#include "app/options/calendarpage/CalendarDayText.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <cwchar>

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
    if (text == L"24:00")
        return 1.0;
    DATE time = 0;
    if (FAILED(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, VAR_TIMEVALUEONLY, &time)))
        return std::nullopt;
    return std::fabs(time - std::floor(time));
}

std::wstring PeriodStartText(double time)
{
    return time == 0 ? L"00:00" : HourMinute(time);
}

std::wstring PeriodEndText(double time)
{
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
        names.push_back(name.m_str ? std::wstring(name.m_str, name.Length()) : std::wstring());
    }
    return names;
}

int DayMark(ICalendar& calendar, DATE day)
{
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
