/*
 * Gathers the three print pages on one sheet, hands them the chart and runs the sheet modally.
 * RunPrintParameters reads the current view first and shows nothing if that fails; it then sets
 * the chart and the editor before DoModal, because a page fills its controls from the chart when
 * its window is made. The scale page writes its own values, while Apply writes those of the other
 * two in one call.
 */
#include "app/options/printsetup/RuxPrintParamsSheet.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogStyles.h"

namespace rux::options {

RuxPrintParamsSheet::RuxPrintParamsSheet(int initialPage)
    : PropertySheet(L"sPrintParameters", PSH_NOAPPLYNOW), initialPage_(initialPage)
{
    // The order of these calls must match kPrintPage 0, kPrintScalePage 1 and kGridPrintPage 2,
    // which are used as page indices.
    AddPage(printPage);
    AddPage(printScale);
    AddPage(gridPrint);
    // The grid page's apply goes through this sheet's Apply.
    gridPrint.SetSheet(this);
}

void RuxPrintParamsSheet::SetChartControl(IGanttChartControl* chart)
{
    chart_ = chart;
    printPage.SetChartControl(chart);
    printScale.SetChartControl(chart);
    gridPrint.SetChartControl(chart);
}

void RuxPrintParamsSheet::SetHeaderFooterEditor(HeaderFooterEditor editor)
{
    printPage.SetHeaderFooterEditor(std::move(editor));
}

void RuxPrintParamsSheet::OnShowWindow()
{
    // Every page is made, so that all three take part in OK, then the chosen one is shown.
    SetActivePage(kGridPrintPage);
    SetActivePage(kPrintScalePage);
    SetActivePage(kPrintPage);
    SetActivePage(initialPage_);
    SetTabText(kGridPrintPage, dialogs::TranslateText(gridPrint.Template().caption));
    SetTabText(kPrintScalePage, dialogs::TranslateText(printScale.Template().caption));
    SetTabText(kPrintPage, dialogs::TranslateText(printPage.Template().caption));
}

void RuxPrintParamsSheet::Apply()
{
    if (chart_)
        ApplyPrintParameters(*chart_, printPage.Values(), gridPrint.Flags());
}

HRESULT RunPrintParameters(IGanttChartControl& chart, HeaderFooterEditor editor, QWidget* parent)
{
    RuxGanttChartView view = gcTasksView;
    const HRESULT hr = chart.get_CurrentView(&view);
    if (FAILED(hr))
        return hr;
    RuxPrintParamsSheet sheet(view == gcTasksView ? RuxPrintParamsSheet::kPrintPage
                                                  : RuxPrintParamsSheet::kGridPrintPage);
    sheet.SetChartControl(&chart);
    sheet.SetHeaderFooterEditor(std::move(editor));
    sheet.DoModal(parent);
    return S_OK;
}

} // namespace rux::options
