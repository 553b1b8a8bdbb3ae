#pragma once
// Calendar files: one working-time calendar, its template week and its
// exception days, in a file of its own. The calendar element is also the unit
// of the calendars section of resource-pool files, whose period attributes
// are named "CalendarFrom"/"CalendarTo" and which adds the default flag and
// the GUID.
//
// Dates of exception days are written as "yyyy-mm-dd" whatever the locale;
// the reader takes that form or a date-only text in the user's locale, so
// files from locale-dependent writers still read. Times are "HH:MM", an end
// of the whole day "24:00"; the reader also takes plain numbers (fractions of
// a day) and times in the user's locale. An exception day whose date does not
// read is passed over rather than set on day 0.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>

namespace rux::sheets {

// Writes the calendar to the file. E_POINTER without a calendar, E_FAIL when
// the file cannot be written (the old file is then left whole).
HRESULT ExportCalendarXml(BSTR fileName, ICalendar* calendar);

// Adds a calendar of that name to the collection and reads the file into it.
// A file that does not load: the error text is the translated "sErrorOpenXml",
// nothing is added, S_OK. A file without a calendar element: "sErrorInXml",
// nothing added, S_FALSE. A model call that fails while the calendar is read
// removes the calendar again and gives that failure with "sErrorInXml".
HRESULT ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars);

// The name stored in the file. A file that does not load: "sErrorOpenXml" and
// S_OK without a name; no name or an empty one: "sErrorInXml" and S_FALSE.
HRESULT ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName);

// What a pool file adds to a calendar element.
struct PoolCalendarMarks {
    bool isDefault = false;
};

// Appends a "Calendar" element below the parent: the name, then (for a pool
// file) the default flag and the GUID, the template week and the exception days.
HRESULT WriteCalendarElement(rux::xml::XmlNode parent, ICalendar* calendar,
                             const std::optional<PoolCalendarMarks>& pool);

// Reads the template week and the exception days of a calendar element into
// the calendar; either spelling of the period attributes is taken. The first
// failing model call ends the read with its status.
HRESULT ReadCalendarContent(rux::xml::XmlNode element, ICalendar* calendar);

// The texts of the format, exposed for the pool file and the tests.
std::wstring CalendarDateText(DATE date);
std::optional<DATE> ReadCalendarDateText(const std::wstring& text);
std::wstring TimeOfDayText(double fraction, bool isEnd);
std::optional<double> ReadTimeOfDayText(const std::wstring& text);

} // namespace rux::sheets
