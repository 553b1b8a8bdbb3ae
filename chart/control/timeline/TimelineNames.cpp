#include "chart/control/timeline/TimelineNames.h"

#include "common/settings/Translator.h"

using rux::common::Translator;

namespace rux::control {

namespace {

const wchar_t* const WeekdayKeys[7] = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"};
const wchar_t* const MonthKeys[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                      L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

template <std::size_t Count>
void LoadNames(std::array<std::wstring, Count>& names, const wchar_t* prefix, const wchar_t* const (&keys)[Count])
{
    for (std::size_t index = 0; index < Count; ++index)
        names[index] = Translator::Translate(std::wstring(prefix) + keys[index]);
}

} // namespace

TimelineNames TimelineNames::Load()
{
    TimelineNames names;
    LoadNames(names.longWeekdays, L"sWeekDayLong", WeekdayKeys);
    LoadNames(names.shortWeekdays, L"sWeekDayShort", WeekdayKeys);
    LoadNames(names.longMonths, L"sMonthLong", MonthKeys);
    LoadNames(names.shortMonths, L"sMonthShort", MonthKeys);
    return names;
}

std::wstring TimelineNames::WeekWord()
{
    return Translator::Translate(L"sWeek");
}

} // namespace rux::control
