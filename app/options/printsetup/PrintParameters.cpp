/*
 * Carries print settings between plain value structs and the COM interfaces of the chart control.
 * A print settings interface that cannot be had leaves the struct's defaults in place when reading
 * and is skipped when writing. Applying goes in a fixed order, spreadsheet flags, chart settings,
 * then date range, and ends with SaveParams so that the saving follows all the changes. The print
 * scale takes a separate path through the chart pane: PrintScaleError tests the limits, and
 * WritePrintScale neither calls it nor saves the parameters.
 */
#include "app/options/printsetup/PrintParameters.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>

namespace rux::options {

namespace {

// The order in which OK writes the flags; the values are those of kSheetPrintFlagIds.
constexpr std::array<DISPID, 6> kApplyOrder = {80, 92, 79, 81, 93, 83};

// A BSTR that was not set is null and becomes an empty string. Passing the length keeps text that
// contains null characters whole.
std::wstring TextOf(const CComBSTR& text)
{
    return text.m_str != nullptr ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

CComPtr<IDispatch> Spreadsheet(IGanttChartControl& chart)
{
    CComPtr<IDispatch> sheet;
    // Callers tell success by the pointer alone, so a failed call must end in null.
    if (FAILED(chart.GetSpreadSheetControl(&sheet)))
        sheet.Release();
    return sheet;
}

void WriteSheetPrintFlags(IDispatch& sheet, const SheetPrintFlags& flags)
{
    for (DISPID id : kApplyOrder) {
        // The flags lie in the order of kSheetPrintFlagIds, not in the order of writing, so the
        // position is looked up: 83 is written last but its flag is at index 4. An id of
        // kApplyOrder that is absent from kSheetPrintFlagIds would give index 6, past the end of
        // the flags.
        const size_t index =
            size_t(std::find(kSheetPrintFlagIds.begin(), kSheetPrintFlagIds.end(), id) - kSheetPrintFlagIds.begin());
        CComVariant value(flags[index]);
        DispatchCall(&sheet, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
    }
}

void WriteChartPrintSettings(IChartPrintSettings& print, const ChartPrintValues& values)
{
    print.put_FitPagesAcross(values.pagesAcross);
    print.put_FitPagesDown(values.pagesDown);
    print.put_ScaleMode(values.adjustMode);
    // PagesAcross of the interface carries the zoom step, while the page counts go to
    // FitPagesAcross and FitPagesDown; likewise ReservedFlag carries the orientation.
    // ReadChartPrintValues uses the same pairs, so a change here needs the same change there.
    print.put_PagesAcross(values.zoom);
    print.put_PrintFrame(values.margins);
    print.put_TimelineOnEveryPage(values.headerOnEveryPage);
    print.put_ReservedFlag(values.landscape);
    print.put_FooterText(CComBSTR(values.footer.c_str()));
    print.put_HeaderText(CComBSTR(values.header.c_str()));
}

void WriteRangeWhenChanged(IGanttChartControl& chart, DATE start, DATE end)
{
    // A reversed range is dropped and the stored one stays; a start equal to the end passes.
    if (start > end)
        return;
    DATE storedStart = 0;
    DATE storedEnd = 0;
    chart.get_ProjectStartEndDate(&storedStart, &storedEnd);
    if (storedStart != start || storedEnd != end)
        chart.put_ProjectStartEndDate(start, end);
}

CComPtr<IGanttChartPane> ChartPane(IGanttChartControl& chart)
{
    CComPtr<IGanttChartPane> pane;
    if (FAILED(chart.get_GanttChartPane(&pane)))
        pane.Release();
    return pane;
}

} // namespace

ChartPrintValues ReadChartPrintValues(IGanttChartControl& chart)
{
    ChartPrintValues values;
    if (CComQIPtr<IChartPrintSettings> print(&chart); print) {
        print->get_PagesAcross(&values.zoom);
        print->get_PrintFrame(&values.margins);
        print->get_TimelineOnEveryPage(&values.headerOnEveryPage);
        print->get_ScaleMode(&values.adjustMode);
        print->get_FitPagesAcross(&values.pagesAcross);
        print->get_FitPagesDown(&values.pagesDown);
        print->get_ReservedFlag(&values.landscape);
        CComBSTR header;
        CComBSTR footer;
        print->get_HeaderText(&header);
        print->get_FooterText(&footer);
        values.header = TextOf(header);
        values.footer = TextOf(footer);
    }
    // The range comes from the chart control itself, so it is read even when the print settings
    // interface is absent.
    chart.get_ProjectStartEndDate(&values.start, &values.end);
    return values;
}

bool ReadSheetPrintFlags(IGanttChartControl& chart, SheetPrintFlags& flags)
{
    flags.fill(false);
    if (CComQIPtr<IChartPrintSettings> print(&chart); print)
        print->ApplySheetPrintOptions();
    CComPtr<IDispatch> sheet = Spreadsheet(chart);
    if (!sheet)
        return false;
    for (size_t index = 0; index < kSheetPrintFlagIds.size(); ++index) {
        CComVariant value;
        // A flag that cannot be read or converted stays false from the fill above, and the others
        // are still read. The conversion to a number turns VARIANT_TRUE into -1, which counts as
        // set.
        if (SUCCEEDED(DispatchCall(sheet, kSheetPrintFlagIds[index], DISPATCH_PROPERTYGET, nullptr, 0, &value)) &&
            SUCCEEDED(value.ChangeType(VT_I4)))
            flags[index] = value.lVal != 0;
    }
    return true;
}

void ApplyPrintParameters(IGanttChartControl& chart, const ChartPrintValues& values, const SheetPrintFlags& flags)
{
    if (CComPtr<IDispatch> sheet = Spreadsheet(chart))
        WriteSheetPrintFlags(*sheet, flags);
    if (CComQIPtr<IChartPrintSettings> print(&chart); print)
        WriteChartPrintSettings(*print, values);
    WriteRangeWhenChanged(chart, values.start, values.end);
    chart.SaveParams();
}

bool ReadPrintScale(IGanttChartControl& chart, PrintScaleValues& values)
{
    CComPtr<IGanttChartPane> pane = ChartPane(chart);
    if (!pane)
        return false;
    pane->get_PrintInDaysMaxDuration(&values.days);
    pane->get_PrintInWeeksMaxDuration(&values.weeks);
    pane->get_PrintInMonthsMaxDuration(&values.months);
    pane->get_PrintScale(&values.scale);
    return true;
}

std::wstring PrintScaleError(const PrintScaleValues& values)
{
    // Equal limits are refused too: days 30 with weeks 30 gives the first key. Days 30, weeks 180
    // and months 90 pass this test and give the second key. When both pairs are wrong, only the
    // first is reported.
    if (values.days >= values.weeks)
        return L"sPrintScaleError1";
    if (values.weeks >= values.months)
        return L"sPrintScaleError2";
    return {};
}

bool WritePrintScale(IGanttChartControl& chart, const PrintScaleValues& values)
{
    CComPtr<IGanttChartPane> pane = ChartPane(chart);
    if (!pane)
        return false;
    pane->put_PrintInDaysMaxDuration(values.days);
    pane->put_PrintInWeeksMaxDuration(values.weeks);
    pane->put_PrintInMonthsMaxDuration(values.months);
    pane->put_PrintScale(values.scale);
    return true;
}

} // namespace rux::options
