/*
 * Answers calls on the chart control interface with E_NOTIMPL and does nothing else: it keeps no
 * state, needs no order of calls and writes no out parameter. ChartControlDouble derives from it
 * through ComObject and overrides what the pane tests need, so a call that ends in a stub shows up
 * as a failed HRESULT and not as a made-up value.
 */
#pragma once
// Every member of the chart control interface answering E_NOTIMPL, so that a
// test double implements only what the chart pane calls.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

namespace rux::control {

// get_TaskTree, GetTaskTreeItemBounds and get_ViewAsResourceCost have no stub here;
// ChartControlDouble overrides them itself. Because a stub leaves out parameters as they were, a
// caller has to check the result, or initialise its variables, before it reads them.
class ChartControlStubs : public IGanttChartControl {
public:
    // The four IDispatch members fail too, so the control answers direct interface calls only: a
    // script-style call by name already stops at GetIDsOfNames.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    HRESULT get_Hwnd(LONG*) override { return E_NOTIMPL; }
    HRESULT put_Title(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Title(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_CurrentView(RuxGanttChartView) override { return E_NOTIMPL; }
    HRESULT get_CurrentView(RuxGanttChartView*) override { return E_NOTIMPL; }
    HRESULT put_CurrentList(LONG) override { return E_NOTIMPL; }
    HRESULT get_CurrentList(LONG*) override { return E_NOTIMPL; }
    HRESULT put_PanesEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_PanesEnabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_TreePaneVisible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_TreePaneVisible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_GanttChartPaneVisible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_GanttChartPaneVisible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_TimelinePaneVisible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_TimelinePaneVisible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    // Only the setter is stubbed. ChartControlDouble answers the getter from its public costView
    // field, so a test switches the cost view by writing that field, not by calling this.
    HRESULT put_ViewAsResourceCost(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_InsertIndicator(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_Calendars(ICalendars**) override { return E_NOTIMPL; }
    HRESULT get_DefaultCalendar(ICalendar**) override { return E_NOTIMPL; }
    HRESULT put_DefaultCalendar(ICalendar*) override { return E_NOTIMPL; }
    // ChartControlDouble overrides this one with its projectStart and projectEnd fields. The
    // setter below keeps failing, so tests that print assign the two fields directly.
    HRESULT get_ProjectStartEndDate(DATE*, DATE*) override { return E_NOTIMPL; }
    HRESULT put_ProjectStartEndDate(DATE, DATE) override { return E_NOTIMPL; }
    HRESULT SetSettingsFont(LONG, BSTR, LONG, LONG, LONG, VARIANT_BOOL, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetSettingsFont(LONG, BSTR*, LONG*, LONG*, LONG*, VARIANT_BOOL*, VARIANT_BOOL*) override
    {
        return E_NOTIMPL;
    }
    HRESULT InitGridPages() override { return E_NOTIMPL; }
    HRESULT EnableGridEvents() override { return E_NOTIMPL; }
    HRESULT DisableGridEvents() override { return E_NOTIMPL; }
    HRESULT GetSpreadSheetControl(IDispatch**) override { return E_NOTIMPL; }
    HRESULT PrintPreviewSheet() override { return E_NOTIMPL; }
    HRESULT PrintSheet() override { return E_NOTIMPL; }
    HRESULT RefreshSheetNames() override { return E_NOTIMPL; }
    HRESULT put_DefaultDateFormat(LONG) override { return E_NOTIMPL; }
    HRESULT get_DefaultDateFormat(LONG*) override { return E_NOTIMPL; }
    HRESULT put_DefaultCostUnit(BSTR) override { return E_NOTIMPL; }
    HRESULT get_DefaultCostUnit(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DefaultDurationUnit(LONG) override { return E_NOTIMPL; }
    HRESULT get_DefaultDurationUnit(LONG*) override { return E_NOTIMPL; }
    HRESULT CheckDefaultTime() override { return E_NOTIMPL; }
    HRESULT OpenParams() override { return E_NOTIMPL; }
    HRESULT SaveParams() override { return E_NOTIMPL; }
    HRESULT ZoomIn() override { return E_NOTIMPL; }
    HRESULT ZoomOut() override { return E_NOTIMPL; }
    HRESULT AdjustTimeRange() override { return E_NOTIMPL; }
    HRESULT ResetTimeRange() override { return E_NOTIMPL; }
    HRESULT ExportToExcel(BSTR) override { return E_NOTIMPL; }
    HRESULT ExportAllBookToExcel(BSTR) override { return E_NOTIMPL; }
    HRESULT ExportAllBookToHTML(BSTR) override { return E_NOTIMPL; }
    HRESULT get_CurrentViewSettings(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_CurrentViewSettings(BSTR) override { return E_NOTIMPL; }
    // Row geometry comes from GetTaskTreeItemBounds in ChartControlDouble, where bottom minus top
    // is the fixed row height; this separate height query stays unanswered.
    HRESULT GetTaskTreeItemHeight(LONG*) override { return E_NOTIMPL; }
    HRESULT get_Resources(IResources**) override { return E_NOTIMPL; }
    // ChartControlDouble's own SelectedTask and EnumSelectedTasks fail in the same way, so no
    // selection can be read from the double by any of these routes.
    HRESULT get_SelectedTask(ITask**) override { return E_NOTIMPL; }
    HRESULT EditTaskName(ITask*) override { return E_NOTIMPL; }
    HRESULT get_SpreadHandle(LONG*) override { return E_NOTIMPL; }
    // The pane has printing methods of its own with similar names. The printing tests call those
    // on the pane, so these three can fail without touching them.
    HRESULT PreparePrinting(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT EndPrinting() override { return E_NOTIMPL; }
    HRESULT PrintPage(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT get_Grids(IGrids**) override { return E_NOTIMPL; }
    HRESULT ShowGrid() override { return E_NOTIMPL; }
    HRESULT get_ResourcesPool(IResourcesPool**) override { return E_NOTIMPL; }
    // The pen mode test switches the pane's own SetPenMode; this member of the control is not the
    // one it calls.
    HRESULT SetPenMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetRedrawTree(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetSkin(BSTR) override { return E_NOTIMPL; }
    HRESULT SetBackground(BSTR) override { return E_NOTIMPL; }
    HRESULT GetCurrentGanttBitmap(LONG*) override { return E_NOTIMPL; }
    // Zoom levels are likewise read and set on the pane in its tests, not through this pair.
    HRESULT GetTimelineViewIndex(LONG*) override { return E_NOTIMPL; }
    HRESULT PutTimelineViewIndex(LONG) override { return E_NOTIMPL; }
    HRESULT ShowDate(DATE) override { return E_NOTIMPL; }
    HRESULT ExportToImage(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT LoadTemplate(BSTR, DATE, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetTreeColumnVisible(RuxGanttChartTaskTreeColumns, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT SetTreeColumnVisible(RuxGanttChartTaskTreeColumns, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT RefreshGanttChartPane() override { return E_NOTIMPL; }
    HRESULT GetMinMaxDate(DATE*, DATE*) override { return E_NOTIMPL; }
    HRESULT get_CountUndoActions(LONG*) override { return E_NOTIMPL; }
    HRESULT get_CountRedoActions(LONG*) override { return E_NOTIMPL; }
    HRESULT GetUndoActionCaption(LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT GetRedoActionCaption(LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT Undo(LONG) override { return E_NOTIMPL; }
    HRESULT Redo(LONG) override { return E_NOTIMPL; }
    HRESULT ClearUndoRedo() override { return E_NOTIMPL; }
    HRESULT BeginTransaction(BSTR) override { return E_NOTIMPL; }
    HRESULT EndTransaction() override { return E_NOTIMPL; }
    HRESULT get_UndoRedoInProgress(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_GanttChartGrid(IGanttChartGrid**) override { return E_NOTIMPL; }
    // The tests create the pane themselves and hand it the control. The link runs that way only,
    // so the double has no pane to return here.
    HRESULT get_GanttChartPane(IGanttChartPane**) override { return E_NOTIMPL; }
    HRESULT CellFormatChanged(RuxFormatBarControlType) override { return E_NOTIMPL; }
    HRESULT IsKeyDownHandled(SHORT, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT MoveSheets(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT DeleteOldTaskscope() override { return E_NOTIMPL; }
};

} // namespace rux::control
