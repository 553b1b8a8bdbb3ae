/*
 * Empties a document in three steps, contents, resources and calendars, which ClearForReading runs
 * in that order.
 */
#include "app/shell/opening/DocumentClearing.h"

#include "app/shell/host/DocumentSite.h"

#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell {

void DeleteDocumentResources(DocumentSite& site)
{
    CComPtr<IResources> resources;
    if (SUCCEEDED(site.Document().get_Resources(&resources)) && resources)
        resources->DeleteAll();
}

void StartFromStandardCalendar(DocumentSite& site)
{
    IGanttChartControl* chart = site.ChartControl();
    CComPtr<ICalendars> calendars;
    LONG previous = 0;
    if (!chart || FAILED(chart->get_Calendars(&calendars)) || !calendars || FAILED(calendars->get_Count(&previous)))
        return;
    // Made first, so that date arithmetic never runs without a calendar.
    CComPtr<ICalendar> standard;
    const CComBSTR name(common::Translator::Translate(L"sCalendarName").c_str());
    // When no new calendar can be made, the old ones stay.
    if (FAILED(calendars->Add(name, &standard)) || !standard)
        return;
    chart->put_DefaultCalendar(standard);
    // The count was taken before Add, and the new calendar is expected behind the old ones. With
    // two old calendars, [A, B, new] becomes [B, new] and then [new].
    for (LONG index = 0; index < previous; ++index)
        calendars->Delete(0);
}

void ClearForReading(DocumentSite& site)
{
    site.Document().DeleteContents(VARIANT_FALSE);
    DeleteDocumentResources(site);
    StartFromStandardCalendar(site);
}

} // namespace rux::shell
