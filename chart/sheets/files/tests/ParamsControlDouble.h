/*
 * Provides the control that ParametersStore reads from on a save and writes to on a load. The
 * store gets it as a ParametersHost, whose Control() returns the same object as the chart control.
 * The accessors go straight to public fields, so tests set up and compare settings without COM
 * calls. The sheet, pane, field list and pool are separate objects that the control holds by
 * reference.
 */
#pragma once
// A chart control for the parameter-file tests: it keeps every setting the
// file carries in plain fields, with its print settings, parameter map, chart
// pane, spreadsheet (print properties by DISPID) and the standard field list.

#include "chart/sheets/files/tests/PrintPaneDouble.h"

#include "chart/control/ganttpane/tests/ChartControlStubs.h"
#include "chart/control/parameters/RuxParametersMap.h"
#include "chart/control/parameters/SettingsFonts.h"
#include "chart/sheets/files/ParametersHost.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>
#include <string>

namespace rux::sheets {

// A spreadsheet that keeps the boolean properties put on it by DISPID.
class SheetPropertiesDouble : public ComObject<IDispatch> {
public:
    // Compared as a whole with an expected map, so an extra property fails a test just as a
    // missing one does. A property that was never put has no entry.
    std::map<DISPID, bool> properties;

    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names cannot be resolved here, so callers have to use the numeric DISPIDs directly.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override;
};

// Serves as a base of ParamsControlDouble, so the print settings are fields of the control itself
// and a test can write c.pagesAcross directly.
class PrintSettingsDouble : public IChartPrintSettings {
public:
    // The round-trip test saves other values than these starting ones so that a lost setting
    // shows. Keep the two different when changing either.
    SHORT pagesAcross = 1, fitAcross = 1, fitDown = 1, reserved = 0;
    // In a VARIANT_BOOL true is -1 and not 1, so scaleMode starts as true.
    VARIANT_BOOL frame = 0, everyPage = 0, scaleMode = -1;
    CComBSTR header{L""}, footer{L"/p///pc"};

    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    HRESULT get_PagesAcross(SHORT* v) override
    {
        *v = pagesAcross;
        return S_OK;
    }
    HRESULT put_PagesAcross(SHORT v) override
    {
        pagesAcross = v;
        return S_OK;
    }
    HRESULT get_PrintFrame(VARIANT_BOOL* v) override
    {
        *v = frame;
        return S_OK;
    }
    HRESULT put_PrintFrame(VARIANT_BOOL v) override
    {
        frame = v;
        return S_OK;
    }
    HRESULT get_TimelineOnEveryPage(VARIANT_BOOL* v) override
    {
        *v = everyPage;
        return S_OK;
    }
    HRESULT put_TimelineOnEveryPage(VARIANT_BOOL v) override
    {
        everyPage = v;
        return S_OK;
    }
    HRESULT put_FitPagesAcross(SHORT v) override
    {
        fitAcross = v;
        return S_OK;
    }
    HRESULT get_FitPagesAcross(SHORT* v) override
    {
        *v = fitAcross;
        return S_OK;
    }
    HRESULT put_FitPagesDown(SHORT v) override
    {
        fitDown = v;
        return S_OK;
    }
    HRESULT get_FitPagesDown(SHORT* v) override
    {
        *v = fitDown;
        return S_OK;
    }
    HRESULT put_ScaleMode(VARIANT_BOOL v) override
    {
        scaleMode = v;
        return S_OK;
    }
    HRESULT get_ScaleMode(VARIANT_BOOL* v) override
    {
        *v = scaleMode;
        return S_OK;
    }
    // Succeeds without doing anything, because the options are plain fields here; a caller that
    // checks the result carries on.
    HRESULT ApplySheetPrintOptions() override { return S_OK; }
    HRESULT put_ReservedFlag(SHORT v) override
    {
        reserved = v;
        return S_OK;
    }
    HRESULT get_ReservedFlag(SHORT* v) override
    {
        *v = reserved;
        return S_OK;
    }
    HRESULT put_HeaderText(BSTR v) override
    {
        // Keeps a copy of its own, because the caller still owns the BSTR it passed in.
        header = CComBSTR(v);
        return S_OK;
    }
    // The caller receives a new string and has to free it.
    HRESULT get_HeaderText(BSTR* v) override { return header.CopyTo(v); }
    HRESULT put_FooterText(BSTR v) override
    {
        footer = CComBSTR(v);
        return S_OK;
    }
    HRESULT get_FooterText(BSTR* v) override { return footer.CopyTo(v); }
};

// The chart control, its print settings and its parameter map are one COM object here, with
// ParametersHost beside them. A test can therefore reach c.header, c.costUnit and GetParameter
// through the same pointer.
class ParamsControlDouble
    : public ComObject<rux::control::ChartControlStubs, PrintSettingsDouble, rux::control::RuxParametersMap>,
      public ParametersHost {
public:
    ParamsControlDouble();

    CComBSTR costUnit{L""};
    LONG dateFormat = 0, durationUnit = 1;
    VARIANT_BOOL viewAsCost = 0;
    std::map<LONG, VARIANT_BOOL> columns;
    std::wstring skin, background;
    rux::control::SettingsFonts fonts;
    CComPtr<SheetPropertiesDouble> sheet = MakeComObject<SheetPropertiesDouble>();
    CComPtr<PrintPaneDouble> pane = MakeComObject<PrintPaneDouble>();
    // May be null: a test releases it to act as a control whose field list is gone, and Fields()
    // then returns null.
    CComPtr<IFields> fields;
    CComPtr<IResourcesPool> pool;
    // Records what the store passed to StoreSheetPrintFlag, apart from the sheet's own properties,
    // so a test can check both.
    std::map<SheetPrintFlag, short> storedFlags;
    // Changed through the host when a load finds a daily parameter; a file without one leaves it
    // as it is.
    double hoursPerDay = 8;
    LONG treePaneWidth = 0;
    // When false, GetSpreadSheetControl succeeds with a null sheet, and a load then skips the main
    // parameters.
    bool withSheet = true;
    // Counts the calls of CheckDefaultTime, so a test can tell one call from none or from several.
    int defaultTimeChecks = 0;

    // Borrowed pointer, as in Fields(): no reference is added, so the caller must not release it.
    IGanttChartControl* Control() override { return this; }
    void StoreSheetPrintFlag(SheetPrintFlag flag, short value) override { storedFlags[flag] = value; }
    std::wstring SkinFolder() override { return skin; }
    std::wstring BackgroundFile() override { return background; }
    IFields* Fields() override { return fields; }
    void SetHoursPerDay(double hours) override { hoursPerDay = hours; }
    LONG TreePaneWidth() override { return treePaneWidth; }
    void SetTreePaneWidth(LONG width) override { treePaneWidth = width; }

    // Overridden again at this level, so that a call through whichever base has these members ends
    // here.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT put_DefaultCostUnit(BSTR v) override
    {
        costUnit = CComBSTR(v);
        return S_OK;
    }
    HRESULT get_DefaultCostUnit(BSTR* v) override { return costUnit.CopyTo(v); }
    HRESULT put_DefaultDateFormat(LONG v) override
    {
        dateFormat = v;
        return S_OK;
    }
    HRESULT get_DefaultDateFormat(LONG* v) override
    {
        *v = dateFormat;
        return S_OK;
    }
    HRESULT put_DefaultDurationUnit(LONG v) override
    {
        durationUnit = v;
        return S_OK;
    }
    HRESULT get_DefaultDurationUnit(LONG* v) override
    {
        *v = durationUnit;
        return S_OK;
    }
    HRESULT put_ViewAsResourceCost(VARIANT_BOOL v) override
    {
        viewAsCost = v;
        return S_OK;
    }
    HRESULT get_ViewAsResourceCost(VARIANT_BOOL* v) override
    {
        *v = viewAsCost;
        return S_OK;
    }
    HRESULT GetTaskTreeItemBounds(ITask*, LONG*, LONG*) override { return E_NOTIMPL; }
    HRESULT get_TaskTree(ITaskTree**) override { return E_NOTIMPL; }
    HRESULT get_ResourcesPool(IResourcesPool** v) override { return pool.CopyTo(v); }
    HRESULT SetSkin(BSTR v) override
    {
        // Null stands for an empty string in COM, but a std::wstring cannot be assigned from a
        // null pointer, so null is turned into an empty text first.
        skin = v ? v : L"";
        return S_OK;
    }
    HRESULT SetBackground(BSTR v) override
    {
        background = v ? v : L"";
        return S_OK;
    }
    // The map lookup adds a missing column with the value 0. A read thus leaves an entry behind,
    // which counts when a test compares the whole map.
    HRESULT GetTreeColumnVisible(RuxGanttChartTaskTreeColumns c, VARIANT_BOOL* v) override
    {
        *v = columns[c];
        return S_OK;
    }
    HRESULT SetTreeColumnVisible(RuxGanttChartTaskTreeColumns c, VARIANT_BOOL v) override
    {
        columns[c] = v;
        return S_OK;
    }
    HRESULT SetSettingsFont(LONG i, BSTR f, LONG s, LONG b, LONG c, VARIANT_BOOL bo, VARIANT_BOOL it) override
    {
        // Goes to the real SettingsFonts class and not to plain fields, so that class decides how
        // an index or a value is treated.
        return fonts.Set(i, f, s, b, c, bo, it);
    }
    HRESULT GetSettingsFont(LONG i, BSTR* f, LONG* s, LONG* b, LONG* c, VARIANT_BOOL* bo, VARIANT_BOOL* it) override
    {
        return fonts.Get(i, f, s, b, c, bo, it);
    }
    HRESULT GetSpreadSheetControl(IDispatch** v) override;
    HRESULT get_GanttChartPane(IGanttChartPane** v) override
    {
        *v = pane;
        // The caller gets a reference of its own and has to release it.
        pane->AddRef();
        return S_OK;
    }
    // There is no grid: the result is S_OK with a null pointer, which the caller has to check for.
    HRESULT get_GanttChartGrid(IGanttChartGrid** v) override
    {
        *v = nullptr;
        return S_OK;
    }
    HRESULT CheckDefaultTime() override
    {
        ++defaultTimeChecks;
        return S_OK;
    }
};

} // namespace rux::sheets
