/*
 * Saves a document's calendars into its XML and rebuilds them from there. Writing exports each
 * calendar to a scratch file, loads that and copies its parts below a Calendar element that
 * carries the name, default mark and GUID. Reading is driven by the parser: Begin, then for each
 * calendar StartCalendar followed by its week days and exception days, and finally End. The
 * calendars read are added beside those already present, and End removes the earlier ones once the
 * new default is set.
 */
#include "adapters/xml/CalendarSection.h"

#include "adapters/xml/AttributeList.h"
#include "common/text/TextValues.h"
#include "platform/files/ScratchFile.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/xml/XmlDocument.h"

#include <cwctype>

namespace rux::xmladapter {

using rux::xml::SaxAttributes;
using rux::xml::SaxWriter;
using rux::xml::XmlDocument;
using rux::xml::XmlNode;

namespace {

constexpr LONG kWeekdays = 7;
constexpr std::size_t kHours = 24;
constexpr int kPeriods = 3;
// An exported calendar is a few kilobytes; a year of exception days a little more.
constexpr std::size_t kExportCeiling = 16u << 20;

std::wstring BstrText(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

// The calendar as its collection exports it: the file's calendar element
// holds the template week and every exception day.
HRESULT ExportCalendar(ICalendars* calendars, ICalendar* calendar, XmlDocument& exported)
{
    // The collection exports only to a path, so the text passes through a scratch file. It has to
    // stay in scope until LoadFile below has read it.
    const files::ScratchFile file("rux-calendar");
    if (file.Path().empty())
        return E_FAIL;
    const HRESULT hr = calendars->ExportCalendar(CComBSTR(file.Path().wstring().c_str()), calendar);
    if (FAILED(hr))
        return hr;
    return exported.LoadFile(file.Path(), kExportCeiling) ? S_OK : E_FAIL;
}

HRESULT CopyElement(const XmlNode& element, SaxWriter& out)
{
    SaxAttributes attributes;
    for (const XmlNode::AttributeEntry& attribute : element.Attributes())
        AddAttribute(attributes, attribute.name, attribute.value);
    const std::wstring name = element.Name();
    HRESULT hr = out.StartElement(name, attributes);
    // After the first failure the remaining children are skipped and the error is handed up
    // through every level.
    for (const XmlNode& child : element.ChildElements())
        if (SUCCEEDED(hr))
            hr = CopyElement(child, out);
    return SUCCEEDED(hr) ? out.EndElement(name) : hr;
}

HRESULT WriteCalendar(ICalendars* calendars, ICalendar* calendar, bool isDefault, SaxWriter& out)
{
    // Everything that can fail on the calendar's side is fetched before the Calendar element is
    // started, so a failed export leaves no half-written calendar in the output.
    CComBSTR name, guid;
    HRESULT hr = calendar->get_Name(&name);
    if (SUCCEEDED(hr))
        hr = calendar->get_GUID(&guid);
    XmlDocument exported;
    if (SUCCEEDED(hr))
        hr = ExportCalendar(calendars, calendar, exported);
    if (FAILED(hr))
        return hr;
    // The calendar is the first element below the root. Only its children are copied, because the
    // Calendar element written here takes the place of the exported one.
    XmlNode root = exported.DocumentElement();
    const std::vector<XmlNode> children = root ? root.ChildElements() : std::vector<XmlNode>();
    if (children.empty())
        return E_FAIL;
    SaxAttributes attributes;
    AddAttribute(attributes, L"CalendarName", BstrText(name));
    AddAttribute(attributes, L"CalendarDefault", isDefault ? L"1" : L"0");
    AddAttribute(attributes, L"Guid", BstrText(guid));
    hr = out.StartElement(L"Calendar", attributes);
    for (const XmlNode& part : children.front().ChildElements())
        if (SUCCEEDED(hr))
            hr = CopyElement(part, out);
    return SUCCEEDED(hr) ? out.EndElement(L"Calendar") : hr;
}

bool Digits(std::wstring_view text, std::size_t at, std::size_t count, int* value)
{
    *value = 0;
    // Text that ends too early is refused before any character is read. For "2024-05-17", position
    // 5 and count 2 give 5.
    if (at + count > text.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::iswdigit(text[i]))
            return false;
        *value = *value * 10 + (text[i] - L'0');
    }
    return true;
}

// The period (0-2) and whether it is a start, for "From1".."To3" and "CalendarFrom1".."CalendarTo3".
bool PeriodOf(std::wstring_view name, int* period, bool* start)
{
    // "CalendarFrom2" loses its first eight characters, then "From", and leaves "2", which is
    // period 1 and a start. "To3" gives period 2 and an end.
    if (name.starts_with(L"Calendar"))
        name.remove_prefix(8);
    *start = name.starts_with(L"From");
    if (*start)
        name.remove_prefix(4);
    else if (name.starts_with(L"To"))
        name.remove_prefix(2);
    else
        return false;
    if (name.size() != 1 || name[0] < L'1' || name[0] > L'3')
        return false;
    *period = name[0] - L'1';
    return true;
}

} // namespace

HRESULT WriteCalendars(IDocumentData* document, SaxWriter& out)
{
    CComPtr<ICalendars> calendars;
    LONG count = 0;
    // A host without calendars has none to keep.
    if (FAILED(document->get_Calendars(&calendars)) || !calendars || FAILED(calendars->get_Count(&count)))
        return S_OK;
    // If the default cannot be had, this stays null, equals none of the calendars, and each one is
    // written with CalendarDefault 0.
    CComPtr<ICalendar> defaultCalendar;
    document->get_DefaultCalendar(&defaultCalendar);
    HRESULT hr = out.StartElement(L"calendars");
    for (LONG index = 0; SUCCEEDED(hr) && index < count; ++index) {
        CComPtr<ICalendar> calendar;
        hr = calendars->Item(index, &calendar);
        if (SUCCEEDED(hr))
            hr = calendar ? WriteCalendar(calendars, calendar, calendar.p == defaultCalendar.p, out) : E_POINTER;
    }
    return SUCCEEDED(hr) ? out.EndElement(L"calendars") : hr;
}

std::optional<DATE> ReadCalendarDate(std::wstring_view text)
{
    int year = 0, month = 0, day = 0;
    // Only the exact form of four, two and two digits is taken, so "2024-5-17" is refused for its
    // length.
    if (text.size() != 10 || text[4] != L'-' || text[7] != L'-' || !Digits(text, 0, 4, &year) ||
        !Digits(text, 5, 2, &month) || !Digits(text, 8, 2, &day))
        return std::nullopt;
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    DATE date = 0;
    // The conversion refuses impossible values such as month 13. The time fields are zero, so the
    // date is a whole day number.
    if (!SystemTimeToVariantTime(&time, &date))
        return std::nullopt;
    return date;
}

std::optional<double> ReadTimeOfDay(std::wstring_view text)
{
    // A string_view need not end in a null character, which c_str requires, hence the copy.
    const std::wstring whole(text);
    DOUBLE number = 0;
    // A time is either a fraction of the day or HH:MM. "0.375" is taken as it is, and "09:00"
    // gives (9 * 60 + 0) / 1440 = 0.375. A number outside 0 to 1 is refused without trying the
    // other form.
    if (common::ParseDouble(whole.c_str(), number))
        return number >= 0 && number <= 1 ? std::optional<double>(number) : std::nullopt;
    int hours = 0, minutes = 0;
    if (text.size() != 5 || text[2] != L':' || !Digits(text, 0, 2, &hours) || !Digits(text, 3, 2, &minutes))
        return std::nullopt;
    // 24:00 is the end of the day and must be let through before the hour check below, which
    // refuses 24:30.
    if (hours == 24 && minutes == 0)
        return 1.0;
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return (hours * 60 + minutes) / (24.0 * 60);
}

void CalendarSectionReader::Begin()
{
    calendars_.Release();
    current_.Release();
    default_.Release();
    // The count of calendars present before reading is also the index at which End looks for the
    // first one read. It stays 0 when the host has no calendars.
    previousCount_ = 0;
    anyRead_ = false;
    if (SUCCEEDED(document_->get_Calendars(&calendars_)) && calendars_)
        calendars_->get_Count(&previousCount_);
}

HRESULT CalendarSectionReader::StartCalendar(const SaxAttributes& attributes)
{
    current_.Release();
    weekday_ = kWeekdays; // no week until its element opens
    // Without a collection current_ stays null, and the day readers then skip their elements
    // without an error.
    if (!calendars_)
        return S_OK;
    const std::wstring* name = attributes.ValueFromQName(L"CalendarName");
    HRESULT hr = calendars_->Add(CComBSTR(name ? name->c_str() : L""), &current_);
    if (FAILED(hr) || !current_)
        return FAILED(hr) ? hr : E_FAIL;
    anyRead_ = true;
    if (const std::wstring* guid = attributes.ValueFromQName(L"Guid"); guid && !guid->empty())
        hr = current_->put_GUID(CComBSTR(guid->c_str()));
    // When several calendars carry the mark, the last one read wins.
    if (const std::wstring* isDefault = attributes.ValueFromQName(L"CalendarDefault"); isDefault && *isDefault == L"1")
        default_ = current_;
    return hr;
}

HRESULT CalendarSectionReader::ReadWeekDay(const SaxAttributes& attributes)
{
    // The count moves on even when the day is skipped below, so an element without attributes does
    // not shift the days after it.
    const LONG day = weekday_++;
    if (!current_ || day >= kWeekdays || attributes.Length() == 0)
        return S_OK;
    // The first attribute is used whatever its name. Each character is one hour: "0000000011" sets
    // hours 0 to 9 with 8 and 9 working, and leaves 10 to 23 as they were. Characters past the
    // 24th are ignored.
    const std::wstring& hours = attributes.At(0).value;
    HRESULT hr = S_OK;
    for (std::size_t hour = 0; SUCCEEDED(hr) && hour < hours.size() && hour < kHours; ++hour)
        hr = current_->SetHourInTemplateWeek(day, LONG(hour), hours[hour] == L'1' ? VARIANT_TRUE : VARIANT_FALSE);
    return hr;
}

HRESULT CalendarSectionReader::ReadExceptionDay(const SaxAttributes& attributes)
{
    if (!current_)
        return S_OK;
    std::optional<DATE> date;
    // -1 stands for a type that is missing or does not read, and the range check below turns it
    // away.
    LONG type = -1;
    // Periods the element does not name stay 0 to 0, as do times that cannot be read. They are
    // written out too, which replaces the hours the calendar had there.
    double from[kPeriods] = {0, 0, 0};
    double to[kPeriods] = {0, 0, 0};
    for (int index = 0; index < attributes.Length(); ++index) {
        const SaxAttributes::Attribute& attribute = attributes.At(index);
        int period = 0;
        bool start = false;
        if (attribute.localName == L"CalendarDate") {
            date = ReadCalendarDate(attribute.value);
        } else if (attribute.localName == L"CalendarTypeDay") {
            if (!common::ParseInteger(attribute.value.c_str(), type))
                type = -1;
        } else if (PeriodOf(attribute.localName, &period, &start)) {
            (start ? from : to)[period] = ReadTimeOfDay(attribute.value).value_or(0.0);
        }
    }
    // A day without a date or a type that reads names nothing to set.
    if (!date || type < wdDefault || type > wdNotWorking)
        return S_OK;
    // Times the calendar refuses leave the day as the calendar has it; the document still opens.
    HRESULT hr = current_->SelectDate(*date);
    // SelectDate chooses the day that the following calls change, so they run only if it
    // succeeded. The kind of day is set before its hours, and a default day gets no hours.
    if (SUCCEEDED(hr))
        hr = current_->put_WorkingDay(RuxWorkingDay(type));
    for (LONG period = 0; SUCCEEDED(hr) && type != wdDefault && period < kPeriods; ++period) {
        hr = current_->put_TimeFrom(period, from[period]);
        if (SUCCEEDED(hr))
            hr = current_->put_TimeTo(period, to[period]);
    }
    return S_OK;
}

HRESULT CalendarSectionReader::End()
{
    current_.Release();
    // A document that brought no calendar leaves the program's own ones in place.
    if (!anyRead_ || !calendars_)
        return S_OK;
    // Without a marked default the first calendar read is taken. If the program had two, at 0 and
    // 1, that is index 2. When it cannot be fetched, nothing is deleted.
    CComPtr<ICalendar> chosen = default_;
    if (!chosen && FAILED(calendars_->Item(previousCount_, &chosen)))
        return S_OK;
    // The default moves to a new calendar before the old ones go, so the default is not among
    // those deleted. Index 0 is deleted each time because the rest move down: with two old and
    // three new, two deletions leave the three.
    HRESULT hr = document_->put_DefaultCalendar(chosen);
    // The calendars the program had give way to the document's.
    for (LONG index = 0; SUCCEEDED(hr) && index < previousCount_; ++index)
        hr = calendars_->Delete(0);
    calendars_.Release();
    default_.Release();
    return hr;
}

} // namespace rux::xmladapter
