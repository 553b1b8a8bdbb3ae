// The default working periods, and the calendar and pool files, for the
// calendar collection and the resource pool.

#include "chart/control/chartcontrol/ChartControlModelOwner.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/sheets/files/CalendarFiles.h"
#include "chart/sheets/files/PoolFiles.h"

namespace rux::control {

// Answers the calendar collection and the resource pool from the chart control, which it holds by
// reference and which must outlive it. Working periods are read from the control's own array on
// each call; an index outside 0 to 2 gives 0 for both ends, and either pointer may be null. The
// pool file functions also receive the control, while the calendar file functions get only the
// caller's arguments.
void ChartControlModelOwner::GetDefaultWorkingPeriod(int index, double* start, double* end)
{
    const bool valid = index >= 0 && index < 3;
    if (start != nullptr)
        *start = valid ? control_.dayPeriods_[std::size_t(index)].first : 0;
    if (end != nullptr)
        *end = valid ? control_.dayPeriods_[std::size_t(index)].second : 0;
}

// Calendar and pool files.

HRESULT ChartControlModelOwner::ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText,
                                                  ICalendars* calendars)
{
    return rux::sheets::ImportCalendarXml(calendarName, fileName, errorText, calendars);
}

HRESULT ChartControlModelOwner::ExportCalendarXml(BSTR fileName, ICalendar* calendar)
{
    return rux::sheets::ExportCalendarXml(fileName, calendar);
}

HRESULT ChartControlModelOwner::ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName)
{
    return rux::sheets::ReadCalendarNameXml(fileName, errorText, calendarName);
}

HRESULT ChartControlModelOwner::LoadResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::LoadResourcesPoolXml(&control_, fileName, resources);
}

HRESULT ChartControlModelOwner::MergeResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::MergeResourcesPoolXml(&control_, fileName, resources);
}

HRESULT ChartControlModelOwner::SaveResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return rux::sheets::SaveResourcesPoolXml(&control_, fileName, resources);
}

// Lends the address of a member of the control. No reference is added, so the caller must not
// release it or keep it beyond the control's life.
IResources* ChartControlModelOwner::PoolResources()
{
    return &control_.resources_;
}

} // namespace rux::control
