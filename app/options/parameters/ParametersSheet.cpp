/*
 * Joins the parameters pages into one sheet and carries what was set on them into the chart
 * control, the document and the project sheet. The pages share context_, through which they reach
 * the chart and document and whose change flags decide in TakeInPageChanges whether the tasks are
 * rescheduled. SetChartControl has to come first, as Apply does nothing without a chart.
 */
#include "app/options/parameters/ParametersSheet.h"

#include "app/options/calendarpage/RuxParametersCalendarPage.h"
#include "app/options/parameters/ParametersSheetHost.h"
#include "app/options/parameters/WorkingTime.h"
#include "app/options/poolpage/RuxParametersResourcePool.h"

#include "common/text/NewBstr.h"
#include "platform/dialogs/DialogEnvironment.h"

using rux::common::NewBstr;

namespace rux::options {

// The pages are built from the member context_, as the parameter has been moved from; context_
// must stay declared before them.
ParametersSheetParts::ParametersSheetParts(ParametersSheetContext context, IParametersSheetHost& host,
                                           RuxParametersFontsSheet::FaceSource faces)
    : context_(std::move(context)), host_(host), main_(context_, host), fonts_(std::move(faces)),
      calendar_(std::make_unique<calendarpage::RuxParametersCalendarPage>(context_)),
      pool_(std::make_unique<poolpage::RuxParametersResourcePool>(context_))
{
}

ParametersSheet::ParametersSheet(ParametersSheetContext context, IParametersSheetHost& host,
                                 RuxParametersFontsSheet::FaceSource faces)
    : ParametersSheetParts(std::move(context), host, std::move(faces)), PropertySheet(L"sPropSheetCaption")
{
    context_.calendarChanged = false;
    // This order has to match the tab constants, because OnShowWindow activates pages by number.
    // Add-in pages come last and so start at kFirstAddinTab.
    AddPage(main_);
    AddPage(fonts_);
    AddPage(*calendar_);
    AddPage(*pool_);
    main_.SetSheet(this);
    addinPages_ = host_.AddAddinPages(*this);
}

void ParametersSheet::SetChartControl(IGanttChartControl* chart)
{
    context_.chart = chart;
    fonts_.SetChartControl(chart);
}

void ParametersSheet::OnShowWindow()
{
    // Activating each page in turn is what gets it made; the tab that was showing is remembered
    // and restored afterwards.
    const int shown = ActiveIndex();
    for (const int tab : {kFontsTab, kCalendarTab, kMainTab, kPoolTab})
        SetActivePage(tab);
    for (int tab = kFirstAddinTab; tab < PageCount(); ++tab)
        SetActivePage(tab);
    SetActivePage(shown);
    for (int tab = 0; tab < PageCount(); ++tab)
        SetTabText(tab, dialogs::TranslateText(Page(tab)->Template().caption));
}

void ParametersSheet::Apply()
{
    IGanttChartControl* chart = context_.chart;
    if (!chart)
        return;
    chart->put_DefaultDateFormat(main_.dateFormat);
    chart->put_DefaultDurationUnit(main_.durationUnit);
    chart->put_DefaultCostUnit(NewBstr(main_.currency));
    chart->put_ViewAsResourceCost(main_.showResourceCost);
    chart->CheckDefaultTime();
    CComQIPtr<IParametersMap> map(chart);
    WriteWorkingTime(map, main_.workingTime);
    WriteSettingsFonts(chart, fonts_.Fonts());
    chart->SaveParams();
    // The working hours are already written, so a reschedule here reckons with the new ones.
    TakeInPageChanges(true);
    RefreshProjectSheet();
    chart->ClearUndoRedo();
    host_.FireParametersChanged();
}

void ParametersSheet::TakeInPageChanges(bool applying)
{
    if (!context_.document)
        return;
    // The apply step reschedules whenever the calendar page raised its flag,
    // which its mere filling does; Cancel only when a calendar really changed.
    if (applying ? context_.calendarChanged : context_.documentChanged)
        context_.document->RefreshTasks();
    if (context_.documentChanged)
        context_.document->put_IsModified(VARIANT_TRUE);
}

void ParametersSheet::RefreshProjectSheet()
{
    CComPtr<IGanttChartGrid> grid;
    if (FAILED(context_.chart->get_GanttChartGrid(&grid)) || !grid)
        return;
    grid->ClearPages();
    // The current list is read before the refresh and put back after it, so that the user stays on
    // the same list.
    LONG list = 0;
    context_.chart->get_CurrentList(&list);
    grid->RefreshGrid();
    context_.chart->put_CurrentList(list);
}

} // namespace rux::options
