/*
 * Translates between a TaskInfo and the attributes of a topic's "ap:Task" element, one attribute
 * for each field. WriteTaskInfo compares two states and touches only the attributes whose fields
 * differ, so what the file said about the others keeps its spelling. ReadWrittenTaskInfo then
 * reads back just those fields, because the text can hold less than the value did. Dates pass
 * through FormatMapDate and ParseMapDate, and IsMapDate tells beforehand whether that trip
 * succeeds. Missing or unusable attributes read as the field's empty value, which WriteTaskInfo in
 * turn expresses by removing the attribute.
 */
#include "peers/mindmanager/map/TaskInfo.h"

#include "peers/mindmanager/map/MapNames.h"
#include "peers/mindmanager/map/MapXml.h"
#include "platform/oleaut/text/OleDate.h"

#include <cwchar>

namespace rux::mindmap {

namespace {

constexpr std::wstring_view kPriorityPrefix = L"urn:mindjet:Prio";
constexpr std::wstring_view kHourUnit = L"urn:mindjet:Hour";
const std::wstring kUnitAttribute = std::wstring(kStandinPrefix) + L":DurationUnit";
const std::wstring kTextAttribute = std::wstring(kStandinPrefix) + L":Text";

std::wstring Joined(std::wstring_view text, wchar_t from, wchar_t to)
{
    std::wstring result(text);
    for (wchar_t& c : result)
        if (c == from)
            c = to;
    return result;
}

// "urn:mindjet:Prio3" gives 3. Another prefix, no number after it, or a number outside 1 to 9
// gives 0, the value for no priority.
LONG PriorityFrom(std::wstring_view text)
{
    if (!text.starts_with(kPriorityPrefix))
        return 0;
    const std::optional<double> n = LeadingNumber(text.substr(kPriorityPrefix.size()));
    return n && *n >= 1 && *n <= 9 ? LONG(*n) : 0;
}

DurationUnit UnitFrom(xml::XmlNode task)
{
    // The range is checked before the cast, so only the three declared units come out. A missing
    // attribute means hours, which is why WriteTaskInfo removes it for that unit.
    if (const std::optional<double> code = LeadingNumber(task.AttributeText(kUnitAttribute)))
        if (*code >= 1 && *code <= 3)
            return DurationUnit(LONG(*code));
    return DurationUnit::Hours;
}

void Put(xml::XmlNode task, std::wstring_view name, bool present, const std::wstring& value)
{
    if (present)
        task.SetAttribute(name, value);
    else
        task.RemoveAttribute(name);
}

} // namespace

std::wstring FormatMapDate(DATE date)
{
    SYSTEMTIME t{};
    // A date outside the OLE range gives an empty text, which ParseMapDate refuses.
    if (!VariantTimeToSystemTime(date, &t))
        return {};
    // The year in as many digits as it has, the other fields in two: written
    // here rather than through the formatted output, once per date written.
    std::wstring text;
    // Leading zeros are skipped until the first digit is written; scale 1 writes one in any case.
    // Year 100 gives "100", and 2007 gives "2007" because its inner zeros come after a digit.
    for (unsigned year = t.wYear, scale = 10000; scale > 0; scale /= 10)
        if (year >= scale || scale == 1 || !text.empty())
            text += wchar_t(L'0' + year / scale % 10);
    auto two = [&](wchar_t separator, WORD value) {
        text += separator;
        text += wchar_t(L'0' + value / 10 % 10);
        text += wchar_t(L'0' + value % 10);
    };
    two(L'-', t.wMonth);
    two(L'-', t.wDay);
    two(L'T', t.wHour);
    two(L':', t.wMinute);
    two(L':', t.wSecond);
    return text;
}

namespace {

// The digits at [at, at + count) as a number, or -1 when one is no digit.
int DigitsAt(std::wstring_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return -1;
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

// "YYYY-MM-DDThh:mm:ss" with every digit in place, as the map writes its dates:
// read without the general scan, which gives the same six fields for it.
bool ReadWrittenDate(std::wstring_view text, unsigned (&fields)[6])
{
    constexpr std::wstring_view kSeparators = L"--T::";
    // Where each field starts; the character before a start is its separator. So index 4 and 7
    // must hold "-", 10 the "T", 13 and 16 a ":".
    constexpr std::size_t kAt[6] = {0, 5, 8, 11, 14, 17};
    // Longer texts pass: what follows the 19 characters, such as "Z" or a fraction, is ignored, as
    // the scan ignores it.
    if (text.size() < 19)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (text[kAt[i + 1] - 1] != kSeparators[i])
            return false;
    for (std::size_t i = 0; i < 6; ++i) {
        const int value = DigitsAt(text, kAt[i], i == 0 ? 4 : 2);
        if (value < 0)
            return false;
        fields[i] = unsigned(value);
    }
    return true;
}

} // namespace

std::optional<DATE> ParseMapDate(std::wstring_view text)
{
    unsigned read[6] = {};
    // The scan also takes leading blanks and short fields such as "2007-3-5". It overwrites what
    // the quick path may have stored before giving up.
    if (!ReadWrittenDate(text, read)) {
        const std::wstring copy(text.substr(0, 32));
        const int fields = std::swscanf(copy.c_str(), L"%4u-%2u-%2uT%2u:%2u:%2u", &read[0], &read[1], &read[2],
                                        &read[3], &read[4], &read[5]);
        // Three fields are a day alone, with the time left at the zeros of read, thus midnight. A
        // time broken off, as in "2007-03-05T14:03" with five fields, is refused rather than
        // completed.
        if (fields != 3 && fields != 6)
            return std::nullopt;
    }
    const auto [year, month, day, hour, minute, second] = read;
    SYSTEMTIME t{};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    DATE date = 0;
    // The calendar check happens here: digits in a valid layout can still name month 13.
    if (!SystemTimeToVariantTime(&t, &date))
        return std::nullopt;
    return date;
}

bool IsMapDate(DATE date)
{
    SYSTEMTIME t{};
    // FormatMapDate would give an empty text for such a date, so the answer agrees with the trip
    // through the text.
    if (!VariantTimeToSystemTime(date, &t))
        return false;
    // The fields the text carries, as ParseMapDate hands them back.
    SYSTEMTIME read{};
    read.wYear = t.wYear;
    read.wMonth = t.wMonth;
    read.wDay = t.wDay;
    read.wHour = t.wHour;
    read.wMinute = t.wMinute;
    read.wSecond = t.wSecond;
    DATE back = 0;
    return SystemTimeToVariantTime(&read, &back) != 0;
}

namespace {

// Reads into info the fields of the element; with before and now, only those
// in which they differ (each field has an attribute of its own).
void ReadFields(xml::XmlNode task, TaskInfo& info, const TaskInfo* before, const TaskInfo* now)
{
    // With before null the first test settles it, and now, null as well, is not touched.
    auto read = [&](auto TaskInfo::*field) { return before == nullptr || before->*field != now->*field; };
    if (read(&TaskInfo::start))
        info.start = ParseMapDate(task.AttributeText(L"StartDate")).value_or(0);
    if (read(&TaskInfo::due))
        info.due = ParseMapDate(task.AttributeText(L"DeadlineDate")).value_or(0);
    if (read(&TaskInfo::durationHours))
        info.durationHours = LeadingNumber(task.AttributeText(L"DurationHours")).value_or(0);
    if (read(&TaskInfo::priority))
        info.priority = PriorityFrom(task.AttributeText(L"TaskPriority"));
    if (read(&TaskInfo::complete)) {
        const std::optional<double> percent = LeadingNumber(task.AttributeText(L"TaskPercentage"));
        // 0 percent is a value of its own, so a missing or out-of-range number gives -1 instead.
        info.complete = percent && *percent >= 0 && *percent <= 100 ? LONG(*percent) : -1;
    }
    if (read(&TaskInfo::unit))
        info.unit = UnitFrom(task);
    if (read(&TaskInfo::text))
        info.text = task.AttributeText(kTextAttribute);
    if (read(&TaskInfo::resources))
        info.resources = Joined(task.AttributeText(L"Resources"), L',', L';');
}

} // namespace

TaskInfo ReadTaskInfo(xml::XmlNode task)
{
    TaskInfo info;
    if (task)
        ReadFields(task, info, nullptr, nullptr);
    return info;
}

TaskInfo ReadWrittenTaskInfo(xml::XmlNode task, const TaskInfo& before, const TaskInfo& now)
{
    // Without an element there is nothing to read back, and the defaults stand.
    if (!task)
        return ReadTaskInfo(task);
    // Starts from before, which is right for the untouched attributes. The changed ones are read
    // and not taken from now, since they may come back different: priority 12 is written as
    // "urn:mindjet:Prio12" and reads as 0.
    TaskInfo info = before;
    ReadFields(task, info, &before, &now);
    return info;
}

void WriteTaskInfo(xml::XmlNode topic, const TaskInfo& before, const TaskInfo& now)
{
    // Returns before EnsureChild, so an edit that changes nothing leaves no empty "ap:Task"
    // behind.
    if (before == now)
        return;
    xml::XmlNode task = EnsureChild(topic, L"ap:Task");
    if (now.start != before.start)
        Put(task, L"StartDate", now.start != 0, FormatMapDate(now.start));
    if (now.due != before.due)
        Put(task, L"DeadlineDate", now.due != 0, FormatMapDate(now.due));
    if (now.durationHours != before.durationHours) {
        Put(task, L"DurationHours", now.durationHours != 0, NumberText(now.durationHours));
        // A duration gets the hour unit only when the element names none; a unit already in the
        // file stays. The unit chosen in TaskInfo goes to kUnitAttribute and does not alter the
        // number of hours.
        if (now.durationHours != 0 && !task.Attribute(L"DurationUnit"))
            task.SetAttribute(L"DurationUnit", kHourUnit);
    }
    if (now.priority != before.priority)
        Put(task, L"TaskPriority", now.priority > 0, std::wstring(kPriorityPrefix) + std::to_wstring(now.priority));
    if (now.complete != before.complete)
        Put(task, L"TaskPercentage", now.complete >= 0, std::to_wstring(now.complete));
    if (now.unit != before.unit)
        Put(task, kUnitAttribute, now.unit != DurationUnit::Hours, std::to_wstring(LONG(now.unit)));
    if (now.text != before.text)
        Put(task, kTextAttribute, !now.text.empty(), now.text);
    // The reverse of the exchange in ReadFields: "Crane;Drill" is stored as "Crane,Drill".
    if (now.resources != before.resources)
        Put(task, L"Resources", !now.resources.empty(), Joined(now.resources, L';', L','));
}

} // namespace rux::mindmap
