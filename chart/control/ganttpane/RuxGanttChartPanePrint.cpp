// Printing of the chart pane: a time scale chosen from the project's dates,
// every visible task on a fixed row height, sizes in millimetres scaled by the
// print factor, the screen view put back after each page.

#include "chart/control/ganttpane/RuxGanttChartPane.h"

#include "chart/model/core/OutParameters.h"
#include "platform/base/HandleTable.h"
#include "platform/gdi/objects/Gdi.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using rux::model::WriteOut;

namespace rux::control {

namespace {

constexpr LONG kUnprintedBandMm = 10; // at each side of the paper

struct PrintPeriod {
    RuxTimelinePeriodType type;
    LONG length; // days
};

// Puts a view on the timeline, leaving alone what it shows already: every
// change lays the timeline out again, and pages switch views several times.
void PutView(ITimelinePane* timeline, RuxTimelinePeriodType type, LONG count, DATE start)
{
    RuxTimelinePeriodType shownType = ptHour;
    LONG shownCount = 0;
    DATE shownStart = 0;
    timeline->get_PeriodType(&shownType);
    timeline->get_PeriodCount(&shownCount);
    timeline->get_StartDate(&shownStart);
    if (shownType != type)
        timeline->put_PeriodType(type);
    if (shownCount != count)
        timeline->put_PeriodCount(count);
    if (shownStart != start || shownType != type)
        timeline->put_StartDate(start);
}

} // namespace

HRESULT RuxGanttChartPane::put_PrintKoef(DOUBLE factor)
{
    if (!std::isfinite(factor))
        return E_INVALIDARG;
    printFactor_ = factor;
    if (Timeline() != nullptr)
        Timeline()->put_PrintKoef(factor);
    return S_OK;
}

HRESULT RuxGanttChartPane::SetViewForPrint()
{
    ITimelinePane* timeline = Timeline();
    if (timeline == nullptr || control_ == nullptr)
        return S_OK;
    DATE start = 0, end = 0;
    if (printDates_) {
        std::tie(start, end) = *printDates_;
    } else {
        control_->get_ProjectStartEndDate(&start, &end);
    }
    end += 1;
    SavedView saved;
    timeline->get_PeriodType(&saved.type);
    timeline->get_StartDate(&saved.start);
    timeline->get_PeriodCount(&saved.count);
    savedView_ = saved;

    const double span = std::trunc(end - start);
    const LONG days = static_cast<LONG>(std::clamp(span, 0.0, 1e7));
    std::optional<PrintPeriod> period;
    switch (printScale_) {
    case psInDays: period = PrintPeriod{ptDay, 1}; break;
    case psInWeeks: period = PrintPeriod{ptWeek, 7}; break;
    case psInMonths: period = PrintPeriod{ptMonth, 30}; break;
    case psInYears: period = PrintPeriod{ptYear, 365}; break;
    case psCurrent:
        switch (saved.type) {
        case ptDay: period = PrintPeriod{ptDay, 1}; break;
        case ptWeek: period = PrintPeriod{ptWeek, 7}; break;
        case ptMonth: period = PrintPeriod{ptMonth, 30}; break;
        case ptYear: period = PrintPeriod{ptYear, 365}; break;
        default: break; // hours: the view stays as it is
        }
        break;
    default: // automatic, and any value the setter was given outside the scale
        if (days <= printInDaysMax_)
            period = PrintPeriod{ptDay, 1};
        else if (days <= printInWeeksMax_)
            period = PrintPeriod{ptWeek, 7};
        else if (days <= printInMonthsMax_)
            period = PrintPeriod{ptMonth, 30};
        else
            period = PrintPeriod{ptYear, 365};
        break;
    }
    if (period) {
        // Whole periods, the spare days shared before and after the project.
        const LONG rest = days % period->length;
        const LONG pad = period->type != ptDay && rest > 0 ? period->length - rest : 0;
        const LONG count = period->type == ptDay ? days : days / period->length + (rest > 0 ? 1 : 0);
        PutView(timeline, period->type, std::max<LONG>(1, count), start - pad / 2.0);
    }
    scale_.RefreshScrollBar(true);
    return S_OK;
}

HRESULT RuxGanttChartPane::RestoreView()
{
    ITimelinePane* timeline = Timeline();
    if (timeline != nullptr && savedView_)
        PutView(timeline, savedView_->type, savedView_->count, savedView_->start);
    scale_.RefreshScrollBar(true);
    return S_OK;
}

ChartLayoutInput RuxGanttChartPane::PrintLayoutInput() const
{
    return {control_, scale_.Subperiod(), scale_.Scale(0, 0), 0, 0};
}

HRESULT RuxGanttChartPane::PreparePrinting(LONG dc, LONG taskStripeHeight, LONG topMargin)
{
    printTopMarginMm_ = topMargin;
    printDc_ = HandleFromLong<HDC>(dc);
    stripeMm_ = taskStripeHeight;
    pageWidthMm_ = GetDeviceCaps(printDc_, HORZSIZE);
    pageHeightMm_ = GetDeviceCaps(printDc_, VERTSIZE);
    pageWidthPx_ = GetDeviceCaps(printDc_, HORZRES);
    pageHeightPx_ = GetDeviceCaps(printDc_, VERTRES);

    // The project's dates hold for the whole print; finding them walks every task.
    printDates_.reset();
    if (control_ != nullptr) {
        DATE start = 0, end = 0;
        control_->get_ProjectStartEndDate(&start, &end);
        printDates_ = std::pair{start, end};
    }
    // Every visible task is measured once in the print time scale.
    SetViewForPrint();
    printLayout_.PreparePrint(PrintLayoutInput());
    RestoreView();

    if (Timeline() != nullptr) {
        const HRESULT hr = Timeline()->PreparePrinting(dc);
        if (FAILED(hr))
            return hr;
    }
    DeletePrintFont();
    const LONG height = pageHeightMm_ > 0 ? std::lround(2 * printFactor_ * pageHeightPx_ / pageHeightMm_) : 0;
    printFont_ =
        CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
    return S_OK;
}

void RuxGanttChartPane::DeletePrintFont()
{
    if (printFont_ != nullptr)
        DeleteObject(printFont_);
    printFont_ = nullptr;
}

HRESULT RuxGanttChartPane::EndPrinting()
{
    if (Timeline() != nullptr) {
        const HRESULT hr = Timeline()->EndPrinting();
        if (FAILED(hr))
            return hr;
    }
    DeletePrintFont();
    printDates_.reset();
    return S_OK;
}

HRESULT RuxGanttChartPane::PrintTimelinePane(LONG dc, LONG left, LONG top, LONG right, LONG bottom)
{
    if (Timeline() == nullptr)
        return E_FAIL;
    SetViewForPrint();
    const HRESULT hr = Timeline()->Print(dc, left, top, right, bottom);
    RestoreView();
    return hr;
}

HRESULT RuxGanttChartPane::PrintChartPane(LONG dc, LONG fromTask, LONG toTask, LONG left, LONG top, LONG right,
                                          LONG bottom)
{
    SetViewForPrint();
    HDC target = HandleFromLong<HDC>(dc);
    printDc_ = target;
    // The timeline's print cells, which shade the chart, for this page's width
    // (a strip of no height: nothing is drawn).
    if (Timeline() != nullptr)
        Timeline()->Print(dc, left, top, right, top);

    const auto x = [this](double mm) { return MmToPixels(mm, pageWidthPx_, pageWidthMm_); };
    const auto y = [this](double mm) { return MmToPixels(mm, pageHeightPx_, pageHeightMm_); };
    const LONG clipLeft = std::clamp<LONG>(left, kUnprintedBandMm, pageWidthMm_ - kUnprintedBandMm);
    const LONG clipRight = std::clamp<LONG>(right, kUnprintedBandMm, pageWidthMm_ - kUnprintedBandMm);
    POINT corners[2] = {{x(clipLeft), y(top)}, {x(clipRight), y(bottom)}};
    LPtoDP(target, corners, 2);
    HRGN clip = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    SelectClipRgn(target, clip);

    const RECT chart{x(left), y(top), x(right), y(bottom)};
    try {
        PrintPageRows(target, chart, fromTask, toTask);
    } catch (...) {
        // A page that cannot be drawn stays as far as it got.
    }
    SelectClipRgn(target, nullptr);
    DeleteObject(clip);
    RestoreView();
    return S_OK;
}

void RuxGanttChartPane::PrintPageRows(HDC dc, const RECT& chart, LONG first, LONG last)
{
    const std::size_t count = printLayout_.TaskCount();
    const LONG lastRow = std::min<LONG>(last, static_cast<LONG>(count) - 1);
    PrintRows rows{static_cast<std::size_t>(std::max<LONG>(first, 0)),
                   0,
                   stripeMm_,
                   printTopMarginMm_,
                   pageHeightPx_,
                   pageHeightMm_};
    rows.last = lastRow >= 0 ? static_cast<std::size_t>(lastRow) : 0;
    if (first < 0 || first > lastRow) { // no row: the background only
        rows.first = 1;
        rows.last = 0;
    }
    printLayout_.PlacePage(scale_.Scale(chart.left, chart.right), rows);
    printLayout_.BuildLinks();

    ChartTimeCells time;
    time.subperiod = scale_.Subperiod();
    // Dates in the background are drawn from the rectangle's left edge.
    time.scale = scale_.Scale(0, chart.right - chart.left);
    time.cells = timelineCells_;
    time.periods = timelinePeriods_;
    ChartSizes sizes = ChartSizes::Print(printFactor_, pageWidthMm_, pageHeightMm_, pageWidthPx_, pageHeightPx_);
    sizes.exportBackground = exportMode_;

    // Labels in the print font for the page's length of the drawing.
    HFONT screenFont = tools_.label;
    if (printFont_ != nullptr)
        tools_.label = printFont_;
    const ChartPainter painter(tools_, {&skin_, chart.right}, sizes);
    try {
        painter.DrawBackground(dc, chart, printLayout_, time);
        painter.DrawLinks(dc, chart, printLayout_);
        painter.DrawBarsAndLabels(dc, chart, printLayout_);
    } catch (...) {
        tools_.label = screenFont;
        throw;
    }
    tools_.label = screenFont;
}

HRESULT RuxGanttChartPane::SetExportToImageMode(VARIANT_BOOL mode)
{
    exportMode_ = mode == VARIANT_TRUE;
    return S_OK;
}

// Print settings.

HRESULT RuxGanttChartPane::get_PrintScale(RuxPrintScale* scale)
{
    return WriteOut(printScale_, scale);
}

HRESULT RuxGanttChartPane::put_PrintScale(RuxPrintScale scale)
{
    printScale_ = scale;
    return S_OK;
}

HRESULT RuxGanttChartPane::get_PrintInDaysMaxDuration(LONG* days)
{
    return WriteOut(printInDaysMax_, days);
}

HRESULT RuxGanttChartPane::put_PrintInDaysMaxDuration(LONG days)
{
    printInDaysMax_ = days;
    return S_OK;
}

HRESULT RuxGanttChartPane::get_PrintInWeeksMaxDuration(LONG* days)
{
    return WriteOut(printInWeeksMax_, days);
}

HRESULT RuxGanttChartPane::put_PrintInWeeksMaxDuration(LONG days)
{
    printInWeeksMax_ = days;
    return S_OK;
}

HRESULT RuxGanttChartPane::get_PrintInMonthsMaxDuration(LONG* days)
{
    return WriteOut(printInMonthsMax_, days);
}

HRESULT RuxGanttChartPane::put_PrintInMonthsMaxDuration(LONG days)
{
    printInMonthsMax_ = days;
    return S_OK;
}
} // namespace rux::control
