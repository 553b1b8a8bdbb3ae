#pragma once
// What the calendar collection and the resource pool ask of the chart control
// that owns them: the default working periods of a day, the control's
// resources, and the calendar and pool files read and written for them.

#include "chart/model/calendars/CalendarsOwner.h"
#include "chart/model/pool/ResourcesPoolOwner.h"

namespace rux::control {

class RuxGanttChartControl;

class ChartControlModelOwner final : public rux::model::CalendarsOwner, public rux::model::ResourcesPoolOwner {
public:
    explicit ChartControlModelOwner(RuxGanttChartControl& control) : control_(control) {}

    // CalendarsOwner
    void GetDefaultWorkingPeriod(int index, double* start, double* end) override;
    HRESULT ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars) override;
    HRESULT ExportCalendarXml(BSTR fileName, ICalendar* calendar) override;
    HRESULT ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName) override;
    // ResourcesPoolOwner
    IResources* PoolResources() override;
    HRESULT LoadResourcesPoolXml(BSTR fileName, IResources* resources) override;
    HRESULT MergeResourcesPoolXml(BSTR fileName, IResources* resources) override;
    HRESULT SaveResourcesPoolXml(BSTR fileName, IResources* resources) override;

private:
    RuxGanttChartControl& control_;
};

} // namespace rux::control
