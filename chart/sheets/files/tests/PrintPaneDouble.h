/*
 * Stands in for a chart pane wherever code reads or writes print settings through IGanttChartPane.
 * Each put method stores its argument in a public field and the matching get method hands it back,
 * so a test can fill the fields beforehand or inspect them afterwards without going through the
 * interface. The four settings are independent: changing the scale leaves the three durations as
 * they were.
 */
#pragma once
// A chart pane that keeps only its print settings; every other member answers E_NOTIMPL.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/objects/ComObject.h"

namespace rux::sheets {

class PrintPaneDouble : public ComObject<IGanttChartPane> {
public:
    // Value-initialised, so a read before the first put yields the enumeration's zero value and
    // not an indeterminate one.
    RuxPrintScale scale{};
    LONG days = 0, weeks = 0, months = 0;

    // The getters write straight through the pointer, so the caller must pass valid storage.
    HRESULT get_PrintScale(RuxPrintScale* value) override
    {
        *value = scale;
        return S_OK;
    }
    // The setters accept whatever they are given, with no range check or conversion, so a negative
    // duration reads back unchanged.
    HRESULT put_PrintScale(RuxPrintScale value) override
    {
        scale = value;
        return S_OK;
    }
    HRESULT get_PrintInDaysMaxDuration(LONG* value) override
    {
        *value = days;
        return S_OK;
    }
    HRESULT put_PrintInDaysMaxDuration(LONG value) override
    {
        days = value;
        return S_OK;
    }
    HRESULT get_PrintInWeeksMaxDuration(LONG* value) override
    {
        *value = weeks;
        return S_OK;
    }
    HRESULT put_PrintInWeeksMaxDuration(LONG value) override
    {
        weeks = value;
        return S_OK;
    }
    HRESULT get_PrintInMonthsMaxDuration(LONG* value) override
    {
        *value = months;
        return S_OK;
    }
    HRESULT put_PrintInMonthsMaxDuration(LONG value) override
    {
        months = value;
        return S_OK;
    }

    // The IDispatch members fail too, so the settings can be reached only by direct interface
    // calls and not by name through late binding. A failing member leaves its out parameters
    // untouched, so callers must look at the HRESULT before using them.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    HRESULT SetGanttChartControl(IGanttChartControl*) override { return E_NOTIMPL; }
    HRESULT put_TimelinePaneVisible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_TimelinePaneVisible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_TimelineHeight(LONG) override { return E_NOTIMPL; }
    HRESULT get_TimelineHeight(LONG*) override { return E_NOTIMPL; }
    HRESULT get_TopMargin(LONG*) override { return E_NOTIMPL; }
    HRESULT put_PrintKoef(DOUBLE) override { return E_NOTIMPL; }
    HRESULT ZoomIn() override { return E_NOTIMPL; }
    HRESULT ZoomOut() override { return E_NOTIMPL; }
    HRESULT AdjustTimeRange(DATE, DATE) override { return E_NOTIMPL; }
    HRESULT ResetTimeRange() override { return E_NOTIMPL; }
    HRESULT Refresh() override { return E_NOTIMPL; }
    HRESULT get_CurrentViewSettings(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_CurrentViewSettings(BSTR) override { return E_NOTIMPL; }
    HRESULT SetViewForPrint() override { return E_NOTIMPL; }
    HRESULT RestoreView() override { return E_NOTIMPL; }
    HRESULT PreparePrinting(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT EndPrinting() override { return E_NOTIMPL; }
    HRESULT PrintTimelinePane(LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT PrintChartPane(LONG, LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT SetPenMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetTimelineViewIndex(LONG*) override { return E_NOTIMPL; }
    HRESULT PutTimelineViewIndex(LONG) override { return E_NOTIMPL; }
    HRESULT put_StartDate(DATE) override { return E_NOTIMPL; }
    HRESULT SetExportToImageMode(VARIANT_BOOL) override { return E_NOTIMPL; }
};

} // namespace rux::sheets
