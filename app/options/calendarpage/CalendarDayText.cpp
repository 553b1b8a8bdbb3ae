#include "app/options/calendarpage/CalendarDayText.h"

#include "platform/oleaut/text/Bstr.h"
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
