#pragma once
// The calendar that task date arithmetic uses when a task or resource has none
// of its own: the process-wide default calendar, or, while no control has set
// one, a standard calendar (08:00-12:00 and 14:00-18:00, Monday to Friday) made
// for the call. Date arithmetic never reaches a missing calendar.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::model {

// The given calendar when there is one, else the fallback above; null only when out of memory.
CComPtr<ICalendar> CalendarForDates(ICalendar* own);

// The same calendar for one computation that calls nothing able to change a
// calendar: uncounted, since its resource (or the process) holds it, except
// for a fallback made for the call. The count of a calendar is atomic, and a
// date change or a cost read asks for one per task.
class DatesCalendar {
public:
    explicit DatesCalendar(ICalendar* own);
    DatesCalendar(const DatesCalendar&) = delete;
    DatesCalendar& operator=(const DatesCalendar&) = delete;

    ICalendar* Get() const noexcept { return calendar_; }

private:
    ICalendar* calendar_;
    CComPtr<ICalendar> made_;
};

} // namespace rux::model
