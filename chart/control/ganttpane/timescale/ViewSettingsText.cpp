/*
 * Turns a ViewSettings into comma-separated text and back. Reading splits the text, converts the
 * six numeric fields and the date, then checks bounds, gathering the values in a local copy. The
 * caller's settings are assigned only after the last check has passed, so a refused text changes
 * nothing.
 */
#include "chart/control/ganttpane/timescale/ViewSettingsText.h"

#include "common/text/DateText.h"
#include "common/text/TextValues.h"

#include <string>
#include <vector>

using rux::common::FormatDateText;
using rux::common::ParseDateText;
using rux::common::ParseInteger;

namespace rux::control {

namespace {

// Day numbers of 1 January 100 and 31 December 9999, the range of OLE dates.
constexpr LONG kFirstDay = -657434;
constexpr LONG kLastDay = 2958465;

std::vector<std::wstring> SplitAtCommas(LPCWSTR text)
{
    // Starts with one field, so an empty text gives one empty field and "a,,b" gives three.
    std::vector<std::wstring> fields(1);
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L',')
            fields.emplace_back();
        else
            fields.back() += *c;
    }
    return fields;
}

bool IsDayNumber(LONG day)
{
    return day >= kFirstDay && day <= kLastDay;
}

// The position need not lie between minimum and maximum; the widest page accepted is 2958465 +
// 657434 = 3615899 days.
bool ScrollValuesHold(const DayScrollRange& s)
{
    return IsDayNumber(s.minimum) && IsDayNumber(s.maximum) && IsDayNumber(s.position) && s.minimum <= s.maximum &&
           s.page >= 0 && s.page <= kLastDay - kFirstDay;
}

} // namespace

CComBSTR FormatViewSettings(const ViewSettings& settings)
{
    const CComBSTR date = FormatDateText(settings.startDate);
    std::wstring text = std::to_wstring(settings.period.type) + L"," + std::to_wstring(settings.period.count) + L"," +
                        (date.m_str ? date.m_str : L"");
    for (LONG value :
         {settings.scroll.minimum, settings.scroll.maximum, settings.scroll.page, settings.scroll.position})
        text += L"," + std::to_wstring(value);
    return CComBSTR(text.c_str());
}

bool ParseViewSettings(LPCWSTR text, ViewSettings& settings)
{
    if (!text)
        return false;
    const std::vector<std::wstring> fields = SplitAtCommas(text);
    // Fields past the seventh are ignored.
    if (fields.size() < 7)
        return false;
    // Slot 2 belongs to the date, so the loop skips it and it stays 0.
    LONG numbers[7] = {};
    for (size_t i : {0u, 1u, 3u, 4u, 5u, 6u})
        if (!ParseInteger(fields[i].c_str(), numbers[i]))
            return false;
    ViewSettings read;
    if (!ParseDateText(fields[2].c_str(), read.startDate))
        return false;
    // Checked before the cast below, so no number outside ptHour..ptYear becomes a period type.
    if (numbers[0] < ptHour || numbers[0] > ptYear || numbers[1] < 1 || numbers[1] > ZoomTable::kMaxPeriodCount)
        return false;
    read.period = {static_cast<RuxTimelinePeriodType>(numbers[0]), numbers[1]};
    read.scroll = {numbers[3], numbers[4], numbers[5], numbers[6]};
    if (!ScrollValuesHold(read.scroll))
        return false;
    settings = read;
    return true;
}

} // namespace rux::control
