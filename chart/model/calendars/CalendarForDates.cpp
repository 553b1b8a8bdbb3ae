#include "CalendarForDates.h"

#include "RuxCalendars.h"

#include "chart/model/core/ModelContext.h"

CComPtr<ICalendar> CalendarForDates(ICalendar* own)
{
    if (own != nullptr)
        return CComPtr<ICalendar>(own);
    if (CComPtr<ICalendar> defaultCalendar = ModelContext::DefaultCalendar())
        return defaultCalendar;
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    if (calendars)
        calendars->Add(nullptr, &standard);
    return standard;
}
