#pragma once
// What the calendar collection takes from the chart control that owns it: the
// default working periods of a day, which a calendar made by ICalendars::Add
// gets on Monday to Friday, and the calendar files that ImportCalendar,
// ExportCalendar and GetCalendarName read and write. Not reference counted:
// the owner withdraws itself from the collection before it dies.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class CalendarsOwner {
public:
    virtual ~CalendarsOwner() = default;

    // Working period 0 to 2 of a default day as fractions of a day; (0, 0) is none.
    virtual void GetDefaultWorkingPeriod(int index, double* start, double* end) = 0;

    // Adds a calendar of that name read from the file through ICalendars::Add;
    // a file that cannot be read gives an error text and S_OK.
    virtual HRESULT ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars) = 0;
    // Writes the calendar to the file.
    virtual HRESULT ExportCalendarXml(BSTR fileName, ICalendar* calendar) = 0;
    // The calendar name stored in the file, or an error text.
    virtual HRESULT ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName) = 0;
};

} // namespace rux::model
