/*
 * Picks the calendar for date arithmetic, in the order own, default, newly made.
 */
#include "chart/model/calendars/CalendarForDates.h"

#include "chart/model/calendars/RuxCalendars.h"

#include "chart/model/core/ModelContext.h"

namespace rux::model {

CComPtr<ICalendar> CalendarForDates(ICalendar* own)
{
    if (own != nullptr)
        return CComPtr<ICalendar>(own);
    if (CComPtr<ICalendar> defaultCalendar = ModelContext::DefaultCalendar())
        return defaultCalendar;
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    // If the collection could not be made, the result stays null.
    if (calendars)
        calendars->Add(nullptr, &standard);
    return standard;
}

DatesCalendar::DatesCalendar(ICalendar* own) : calendar_(own != nullptr ? own : ModelContext::DefaultCalendarPointer())
{
    if (calendar_ == nullptr) {
        made_ = CalendarForDates(nullptr);
        // made_ holds the reference that keeps calendar_ valid for this object's lifetime.
        calendar_ = made_;
    }
}

} // namespace rux::model
