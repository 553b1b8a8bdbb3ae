/*
 * Turns one working-time calendar into an XML element and back. Export fills a document in memory
 * from the model and only then saves it; import loads a file, takes the first element below the
 * root, adds a calendar and fills it child by child. Pool files go through the same writing and
 * reading routines, and an optional argument selects their extra attributes on writing. Nothing is
 * kept between calls. A failing model call ends the work and its status goes up to the caller,
 * except when template hours are set, where results are dropped.
 */
#include "chart/sheets/files/CalendarFiles.h"

#include "chart/sheets/files/XmlFileConventions.h"

#include "chart/model/calendars/RuxCalendar.h"
#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "common/text/NewBstr.h"
#include "common/text/TextValues.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>

using rux::common::NewBstr;
using rux::common::ParseDouble;
using rux::common::PathFromWide;
using rux::common::Translator;
using rux::model::CalendarDay;
using rux::model::RuxCalendar;
using rux::model::WorkingInterval;
using rux::model::WorkingTimeTable;

namespace rux::sheets {

using rux::xml::XmlDocument;
using rux::xml::XmlNode;

namespace {

constexpr int kWeekdays = 7;
constexpr int kHours = 24;

std::wstring BstrText(BSTR text)
{
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The new string belongs to the caller, who has to free it. Whatever pointer the target held
// before is overwritten without being released, so it should come in empty. A null target means
// the caller does not want the text.
void PutText(BSTR* target, std::wstring_view text)
{
    if (target != nullptr)
        *target = NewBstr(text).Detach();
}

// Periods are numbered from 1 here: (true, true, 1) gives "CalendarFrom1" and (false, false, 3)
// gives "To3". PeriodOf is the inverse and has to change together with this.
std::wstring PeriodName(bool pool, bool start, int period)
{
    std::wstring name = pool ? L"Calendar" : L"";
    return name + (start ? L"From" : L"To") + std::to_wstring(period);
}

// Weekdays are identified only by the order of the DayTemplate elements, so none may be left out.
// A failing getter leaves a partly filled element behind, and the caller must then drop the
// document.
HRESULT WriteWeekTemplate(XmlNode calendarElement, ICalendar* calendar)
{
    XmlNode week = CreateChildElement(calendarElement, L"WeekTemplate");
    for (int day = 0; day < kWeekdays; ++day) {
        // One character per hour, starting as 24 zeros. A day worked from 9:00 to 11:00 has a '1'
        // at positions 9 and 10 and '0' elsewhere.
        std::wstring hours(kHours, L'0');
        for (int hour = 0; hour < kHours; ++hour) {
            VARIANT_BOOL working = VARIANT_FALSE;
            HRESULT hr = calendar->GetHourInTemplateWeek(day, hour, &working);
            if (FAILED(hr))
                return hr;
            if (working != VARIANT_FALSE)
                hours[std::size_t(hour)] = L'1';
        }
        CreateChildElement(week, L"DayTemplate").SetAttribute(L"DayInfo", hours);
    }
    return S_OK;
}

void WriteExceptionDays(XmlNode calendarElement, ICalendar* calendar, bool pool)
{
    // Exception days are kept by our own calendars only; another ICalendar has none to give.
    auto* own = dynamic_cast<RuxCalendar*>(calendar);
    if (own == nullptr)
        return;
    const std::map<WorkingTimeTable::Day, CalendarDay> days = own->WorkingTime().Exceptions();
    for (const auto& [day, record] : days) {
        XmlNode element = CreateChildElement(calendarElement, L"CalendarDay");
        element.SetAttribute(L"CalendarDate", CalendarDateText(DATE(day)));
        element.SetAttribute(L"CalendarTypeDay", IntegerText(record.type));
        // Each slot is written, whatever its times are. PeriodOf accepts only the digits 1 to 3,
        // so slots beyond the third would be written but not read back.
        for (int period = 0; period < CalendarDay::Slots; ++period) {
            const WorkingInterval& interval = record.intervals[std::size_t(period)];
            // The last argument matters at midnight: a fraction of 1.0 is written as "24:00" for
            // an end but as "00:00" for a start.
            element.SetAttribute(PeriodName(pool, true, period + 1), TimeOfDayText(interval.start, false));
            element.SetAttribute(PeriodName(pool, false, period + 1), TimeOfDayText(interval.end, true));
        }
    }
}

HRESULT ReadWeekTemplate(XmlNode week, ICalendar* calendar)
{
    LONG day = 0;
    for (const XmlNode& child : week.ChildElements()) {
        const auto attributes = child.Attributes();
        if (!attributes.empty()) {
            // The hours are taken from the first attribute whatever its name. The reference points
            // into the local attribute list, which therefore has to stay alive through the loop.
            const std::wstring& hours = attributes.front().value;
            // The calendar refuses weekdays above 6 and hours above 23, so longer
            // texts and extra days change nothing; we skip those calls outright.
            for (std::size_t hour = 0; hour < hours.size() && hour < std::size_t(kHours) && day < kWeekdays; ++hour)
                calendar->SetHourInTemplateWeek(day, LONG(hour), hours[hour] == L'1' ? VARIANT_TRUE : VARIANT_FALSE);
        }
        // An element without attributes still uses up its weekday, so the days after it keep their
        // places.
        ++day;
    }
    return S_OK;
}

// Times as fractions of a day. Index 0 holds the period numbered 1 in the file, and a period the
// file does not mention stays 0 to 0.
struct DayPeriods {
    double from[3] = {0, 0, 0};
    double to[3] = {0, 0, 0};
};

// The period (0-2) and whether it is a start, for "From1".."To3" and "CalendarFrom1".."CalendarTo3".
bool PeriodOf(std::wstring_view name, int* period, bool* start)
{
    if (name.starts_with(L"Calendar"))
        name.remove_prefix(8);
    if (name.starts_with(L"From")) {
        *start = true;
        name.remove_prefix(4);
    } else if (name.starts_with(L"To")) {
        *start = false;
        name.remove_prefix(2);
    } else {
        return false;
    }
    // Exactly one digit may follow the prefix, so "From10" and "From0" are refused. On refusal the
    // start flag may already have been changed, but the period has not.
    if (name.size() != 1 || name[0] < L'1' || name[0] > L'3')
        return false;
    *period = name[0] - L'1';
    return true;
}

// Attributes are collected first and applied afterwards, because they may come in any order while
// the model needs the date, then the type, then the periods.
HRESULT ReadCalendarDay(XmlNode element, ICalendar* calendar)
{
    std::optional<DATE> date;
    LONG type = 0;
    DayPeriods periods;
    for (const auto& attribute : element.Attributes()) {
        int period = 0;
        bool start = false;
        if (attribute.name == L"CalendarDate") {
            date = ReadCalendarDateText(attribute.value);
        } else if (attribute.name == L"CalendarTypeDay") {
            type = ReadIntegerText(attribute.value);
        } else if (PeriodOf(attribute.name, &period, &start)) {
            // A time that does not read counts as 0.0, the same as a missing one, and does not
            // stop the import.
            const double time = ReadTimeOfDayText(attribute.value).value_or(0.0);
            (start ? periods.from : periods.to)[period] = time;
        }
    }
    // A day without a date that reads names no day; setting it on day 0 would invent one.
    if (!date)
        return S_OK;
    // The calls below carry no date of their own, so the day has to be selected before them.
    HRESULT hr = calendar->SelectDate(*date);
    if (SUCCEEDED(hr))
        hr = calendar->put_WorkingDay(RuxWorkingDay(type));
    // A day of the default type gets no periods of its own; times given for it in the file are
    // ignored.
    if (FAILED(hr) || type == wdDefault)
        return hr;
    for (LONG i = 0; i < 3 && SUCCEEDED(hr); ++i) {
        hr = calendar->put_TimeFrom(i, periods.from[i]);
        if (SUCCEEDED(hr))
            hr = calendar->put_TimeTo(i, periods.to[i]);
    }
    return hr;
}

bool TwoDigits(std::wstring_view text, std::size_t at, int* value)
{
    if (at + 2 > text.size() || !std::iswdigit(text[at]) || !std::iswdigit(text[at + 1]))
        return false;
    *value = (text[at] - L'0') * 10 + (text[at + 1] - L'0');
    return true;
}

// Accepts only ten characters with dashes at positions 4 and 7. For "2024-03-15" the year is read
// as 20 and 24 and joined as 20 * 100 + 24. Other text gives no value, which lets the caller try
// the locale's form.
std::optional<DATE> ReadIsoDate(std::wstring_view text)
{
    if (text.size() != 10 || text[4] != L'-' || text[7] != L'-')
        return std::nullopt;
    int high = 0, low = 0, month = 0, day = 0;
    if (!TwoDigits(text, 0, &high) || !TwoDigits(text, 2, &low) || !TwoDigits(text, 5, &month) ||
        !TwoDigits(text, 8, &day))
        return std::nullopt;
    SYSTEMTIME time{};
    time.wYear = WORD(high * 100 + low);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    DATE date = 0;
    if (!SystemTimeToVariantTime(&time, &date))
        return std::nullopt;
    return date;
}

// Skips text, comments and other nodes that are not elements, so indentation in the file does no
// harm. Gives an empty node when there is no element.
XmlNode FirstChildElement(XmlNode node)
{
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
        if (child.NodeKind() == XmlNode::Kind::Element)
            return child;
    return {};
}

// The calendar element of a loaded calendar file: the first element below the root.
XmlNode CalendarElementOf(const XmlDocument& document)
{
    XmlNode root = RootElement(document);
    return root ? FirstChildElement(root) : XmlNode();
}

} // namespace

// The time part is cut off first: 45000.75 gives "2023-03-15". A date that cannot be converted
// gives an empty text.
std::wstring CalendarDateText(DATE date)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(std::floor(date), &time))
        return {};
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%04u-%02u-%02u", unsigned(time.wYear), unsigned(time.wMonth), unsigned(time.wDay));
    return buffer;
}

// The fixed form is tried first, so a file written by CalendarDateText reads the same under any
// locale. Only other texts depend on the user's settings.
std::optional<DATE> ReadCalendarDateText(const std::wstring& text)
{
    if (auto iso = ReadIsoDate(text))
        return iso;
    DATE date = 0;
    if (text.empty() || FAILED(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &date)))
        return std::nullopt;
    return std::floor(date);
}

std::wstring TimeOfDayText(double fraction, bool isEnd)
{
    // Rounding a NaN or an infinity to an integer has no defined result, so these count as
    // midnight.
    if (!std::isfinite(fraction))
        fraction = 0;
    // Rounds to the nearest minute, as fractions of a day are seldom exact in binary: 0.70833
    // gives 1019.995 and so 1020 minutes, "17:00".
    long long minutes = std::llround(fraction * 24 * 60);
    if (isEnd && minutes == 24 * 60)
        return L"24:00";
    // The remainder keeps the sign in C++, hence the correction below: -0.25 gives -360 minutes,
    // then 1080, "18:00".
    minutes %= 24 * 60;
    if (minutes < 0)
        minutes += 24 * 60;
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"%02lld:%02lld", minutes / 60, minutes % 60);
    return buffer;
}

// Tries a plain number, "24:00", "HH:MM" and the locale's form, in that order. A plain number is
// returned as it stands, with no check that it lies between 0 and 1.
std::optional<double> ReadTimeOfDayText(const std::wstring& text)
{
    DOUBLE number = 0;
    if (ParseDouble(text.c_str(), number))
        return number;
    if (text == L"24:00")
        return 1.0;
    int hours = 0, minutes = 0;
    // "17:30" gives 1050 minutes out of 1440, about 0.7292. Texts such as "24:30" fail the range
    // check and go on to the locale's parser.
    if (text.size() == 5 && text[2] == L':' && TwoDigits(text, 0, &hours) && TwoDigits(text, 3, &minutes) &&
        hours < 24 && minutes < 60)
        return (hours * 60 + minutes) / (24.0 * 60);
    DATE time = 0;
    if (text.empty() || FAILED(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, VAR_TIMEVALUEONLY, &time)))
        return std::nullopt;
    return std::fabs(time - std::trunc(time));
}

// The name is fetched before the element is created, so a failure there leaves the parent
// unchanged. A later failure leaves an incomplete element below it.
HRESULT WriteCalendarElement(XmlNode parent, ICalendar* calendar, const std::optional<PoolCalendarMarks>& pool)
{
    CComBSTR name;
    HRESULT hr = calendar->get_Name(&name);
    if (FAILED(hr))
        return hr;
    XmlNode element = CreateChildElement(parent, L"Calendar");
    element.SetAttribute(L"CalendarName", BstrText(name));
    if (pool) {
        CComBSTR guid;
        hr = calendar->get_GUID(&guid);
        if (FAILED(hr))
            return hr;
        element.SetAttribute(L"CalendarDefault", pool->isDefault ? L"1" : L"0");
        element.SetAttribute(L"Guid", BstrText(guid));
    }
    hr = WriteWeekTemplate(element, calendar);
    if (FAILED(hr))
        return hr;
    WriteExceptionDays(element, calendar, pool.has_value());
    return S_OK;
}

HRESULT ReadCalendarContent(XmlNode element, ICalendar* calendar)
{
    for (const XmlNode& child : element.ChildElements()) {
        // Any child not called "WeekTemplate" is tried as an exception day. One without a readable
        // "CalendarDate" changes nothing, so unknown elements pass without an error.
        HRESULT hr = child.Name() == L"WeekTemplate" ? ReadWeekTemplate(child, calendar)
                                                     : ReadCalendarDay(child, calendar);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ExportCalendarXml(BSTR fileName, ICalendar* calendar)
{
    if (calendar == nullptr)
        return E_POINTER;
    XmlDocument document;
    XmlNode root = document.CreateRoot(L"Root");
    HRESULT hr = WriteCalendarElement(root, calendar, std::nullopt);
    if (FAILED(hr))
        return hr;
    return SaveXmlFile(document, PathFromWide(BstrText(fileName)), nullptr) ? S_OK : E_FAIL;
}

// The file is loaded and its calendar element found before anything is added, so only a failure
// while reading the content needs undoing.
HRESULT ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars)
{
    if (calendars == nullptr)
        return E_POINTER;
    XmlDocument document;
    if (!LoadXmlFile(document, PathFromWide(BstrText(fileName)), kCalendarFileCeiling, nullptr)) {
        PutText(errorText, Translator::Translate(L"sErrorOpenXml"));
        return S_OK;
    }
    XmlNode element = CalendarElementOf(document);
    if (!element) {
        PutText(errorText, Translator::Translate(L"sErrorInXml"));
        return S_FALSE;
    }
    CComPtr<ICalendar> calendar;
    HRESULT hr = calendars->Add(calendarName, &calendar);
    if (FAILED(hr))
        return hr;
    hr = ReadCalendarContent(element, calendar);
    if (FAILED(hr)) {
        // The undo relies on the new calendar being the last in the collection: with a count of 4
        // it deletes index 3. The original failure is still what the caller gets.
        LONG count = 0;
        if (SUCCEEDED(calendars->get_Count(&count)) && count > 0)
            calendars->Delete(count - 1);
        PutText(errorText, Translator::Translate(L"sErrorInXml"));
    }
    return hr;
}

HRESULT ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName)
{
    XmlDocument document;
    if (!LoadXmlFile(document, PathFromWide(BstrText(fileName)), kCalendarFileCeiling, nullptr)) {
        PutText(errorText, Translator::Translate(L"sErrorOpenXml"));
        return S_OK;
    }
    XmlNode element = CalendarElementOf(document);
    std::wstring name = element ? element.AttributeText(L"CalendarName") : std::wstring();
    if (name.empty()) {
        PutText(errorText, Translator::Translate(L"sErrorInXml"));
        return S_FALSE;
    }
    PutText(calendarName, name);
    return S_OK;
}

} // namespace rux::sheets
