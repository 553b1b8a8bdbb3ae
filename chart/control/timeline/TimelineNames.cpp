/*
 * Turns fixed translation keys into the timeline's day and month names. Load copies the translated
 * text into a TimelineNames value, while WeekWord asks the translator again on each call. After a
 * change of language, a value loaded earlier therefore still holds the old names until Load runs
 * again.
 */
#include "chart/control/timeline/TimelineNames.h"

#include "common/settings/Translator.h"

using rux::common::Translator;

namespace rux::control {

namespace {

// The keys are written out whole, so each can be found in the language file.
const wchar_t* const LongWeekdayKeys[7] = {L"sWeekDayLongMon", L"sWeekDayLongTue", L"sWeekDayLongWed",
                                           L"sWeekDayLongThu", L"sWeekDayLongFri", L"sWeekDayLongSat",
                                           L"sWeekDayLongSun"};
const wchar_t* const ShortWeekdayKeys[7] = {L"sWeekDayShortMon", L"sWeekDayShortTue", L"sWeekDayShortWed",
                                            L"sWeekDayShortThu", L"sWeekDayShortFri", L"sWeekDayShortSat",
                                            L"sWeekDayShortSun"};
const wchar_t* const LongMonthKeys[12] = {L"sMonthLongJan", L"sMonthLongFeb", L"sMonthLongMar", L"sMonthLongApr",
                                          L"sMonthLongMay", L"sMonthLongJun", L"sMonthLongJul", L"sMonthLongAug",
                                          L"sMonthLongSep", L"sMonthLongOct", L"sMonthLongNov", L"sMonthLongDec"};
const wchar_t* const ShortMonthKeys[12] = {L"sMonthShortJan", L"sMonthShortFeb", L"sMonthShortMar", L"sMonthShortApr",
                                           L"sMonthShortMay", L"sMonthShortJun", L"sMonthShortJul", L"sMonthShortAug",
                                           L"sMonthShortSep", L"sMonthShortOct", L"sMonthShortNov", L"sMonthShortDec"};

// Both arguments have to agree on Count, so a key table that is longer or shorter than its name
// array does not compile. Keys and names pair up by position, so the order of a table decides
// which day or month a name belongs to.
template <std::size_t Count>
void LoadNames(std::array<std::wstring, Count>& names, const wchar_t* const (&keys)[Count])
{
    for (std::size_t index = 0; index < Count; ++index)
        names[index] = Translator::Translate(keys[index]);
}

} // namespace

TimelineNames TimelineNames::Load()
{
    TimelineNames names;
    LoadNames(names.longWeekdays, LongWeekdayKeys);
    LoadNames(names.shortWeekdays, ShortWeekdayKeys);
    LoadNames(names.longMonths, LongMonthKeys);
    LoadNames(names.shortMonths, ShortMonthKeys);
    return names;
}

std::wstring TimelineNames::WeekWord()
{
    return Translator::Translate(L"sWeek");
}

} // namespace rux::control
