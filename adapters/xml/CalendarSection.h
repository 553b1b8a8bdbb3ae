#pragma once
// The document's working-time calendars, kept in the document itself so that
// a project without a resource pool keeps its weeks and exception days: the
// "calendars" element holds one "Calendar" element per calendar, as resource
// pools store them (name, default flag, GUID, template week, exception days).
// Documents without the element open with the calendars the program has.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/SaxHandlers.h"
#include "platform/xml/SaxWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace rux::xmladapter {

// Writes the "calendars" element with every calendar of the document. A
// calendar that cannot be read fails the write rather than be left out.
HRESULT WriteCalendars(IDocumentData* document, rux::xml::SaxWriter& out);

// The texts of exception days: "yyyy-mm-dd" dates, "HH:MM" times ("24:00"
// the end of the day) or fractions of a day.
std::optional<DATE> ReadCalendarDate(std::wstring_view text);
std::optional<double> ReadTimeOfDay(std::wstring_view text);

// Reads the "calendars" element: the calendars it holds replace the document's.
class CalendarSectionReader {
public:
    explicit CalendarSectionReader(IDocumentData* document) : document_(document) {}

    // The section opens: the calendars there now are replaced when it closes.
    void Begin();
    // A "Calendar" element: a new calendar with its name and GUID.
    HRESULT StartCalendar(const rux::xml::SaxAttributes& attributes);
    // A "WeekTemplate" element: its day elements follow, Monday first.
    void StartWeek() { weekday_ = 0; }
    // A day of the template week: the first attribute holds one "1" or "0" per hour.
    HRESULT ReadWeekDay(const rux::xml::SaxAttributes& attributes);
    // A "CalendarDay" element: one exception day.
    HRESULT ReadExceptionDay(const rux::xml::SaxAttributes& attributes);
    // The section closes: the default calendar is set and the old calendars go.
    HRESULT End();

private:
    IDocumentData* document_;
    CComPtr<ICalendars> calendars_;
    CComPtr<ICalendar> current_;
    CComPtr<ICalendar> default_;
    LONG previousCount_ = 0;
    LONG weekday_ = 0;
    bool anyRead_ = false;
};

} // namespace rux::xmladapter
