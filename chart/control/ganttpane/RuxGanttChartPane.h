#pragma once
// The Gantt chart pane: the bars of the project to the right of the task tree.
// It hosts the timeline across its top strip and drives it through the time
// scale (TimeScaleController), paints the chart from the layout of the visible
// tasks (ChartLayout, ChartPainter) and lets the user edit bars with the mouse
// (ChartPaneEditor). It reads the model only through the chart control.

#include "chart/control/drawing/OffscreenBitmap.h"
#include "chart/control/ganttpane/ChartPaneInk.h"
#include "chart/control/ganttpane/editing/ChartPaneEditor.h"
#include "chart/control/ganttpane/painting/ChartDrawingTools.h"
#include "chart/control/ganttpane/painting/ChartPainter.h"
#include "chart/control/ganttpane/painting/ChartSkin.h"
#include "chart/control/ganttpane/timescale/TimeScaleController.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

#include <optional>

namespace rux::control {

class RuxGanttChartPane : public ComObject<DispatchImpl<IGanttChartPane>, ConnectionPointContainerImpl, IHostedControl>,
                          private ChartPaneSurface,
                          private _ITimelinePaneEventsHandler {
public:
    RuxGanttChartPane();
    ~RuxGanttChartPane() override;

    static constexpr const wchar_t* WindowClassName = L"RuxGanttChartControl.GanttChartPane";
    static constexpr int TimelineHostId = 1;
    static constexpr const wchar_t* TimelineProgId = L"RuxGanttChart2.TimelinePane";

    // Creates the pane's window, with the timeline across its top, as a child of parent; null on failure.
    HWND CreatePaneWindow(HWND parent, const RECT& rect);
    HWND Window() const noexcept { return window_; }
    // Asks for the whole pane to be painted again. Notifications ask many times
    // between two paints; once asked, further calls return at once until the
    // pane paints or changes size. While tasks are not drawn and the background
    // is on the screen, a change of the tasks leaves the pane as it is.
    void InvalidateWhole();
    // The task tree was emptied: the layouts let go of its tasks now, not at the next paint.
    void ForgetTasks();
    // Off while the control holds its tree's drawing back (a document being
    // read, a paste of thousands of tasks): paints then show the background
    // only, instead of measuring a task list that is still growing at each one.
    // Turned on, the pane is painted again.
    void SetDrawTasks(bool on);
    // IHostedControl
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;
    ITimelinePane* Timeline() const noexcept { return scale_.Timeline(); }
    HWND TimelineWindow() const noexcept { return timelineWindow_; }

    HRESULT SetGanttChartControl(IGanttChartControl* control) override;
    HRESULT put_TimelinePaneVisible(VARIANT_BOOL visible) override;
    HRESULT get_TimelinePaneVisible(VARIANT_BOOL* visible) override;
    HRESULT put_TimelineHeight(LONG height) override;
    HRESULT get_TimelineHeight(LONG* height) override;
    HRESULT get_TopMargin(LONG* topMargin) override;
    HRESULT put_PrintKoef(DOUBLE factor) override;
    HRESULT ZoomIn() override;
    HRESULT ZoomOut() override;
    HRESULT AdjustTimeRange(DATE minDate, DATE maxDate) override;
    HRESULT ResetTimeRange() override;
    HRESULT Refresh() override;
    HRESULT get_CurrentViewSettings(BSTR* settings) override;
    HRESULT put_CurrentViewSettings(BSTR settings) override;
    HRESULT SetViewForPrint() override;
    HRESULT RestoreView() override;
    HRESULT PreparePrinting(LONG dc, LONG taskStripeHeight, LONG topMargin) override;
    HRESULT EndPrinting() override;
    HRESULT PrintTimelinePane(LONG dc, LONG left, LONG top, LONG right, LONG bottom) override;
    HRESULT PrintChartPane(LONG dc, LONG fromTask, LONG toTask, LONG left, LONG top, LONG right, LONG bottom) override;
    HRESULT SetPenMode(VARIANT_BOOL mode) override;
    HRESULT GetTimelineViewIndex(LONG* index) override;
    HRESULT PutTimelineViewIndex(LONG index) override;
    HRESULT put_StartDate(DATE date) override;
    HRESULT SetExportToImageMode(VARIANT_BOOL mode) override;
    HRESULT get_PrintScale(RuxPrintScale* scale) override;
    HRESULT put_PrintScale(RuxPrintScale scale) override;
    HRESULT get_PrintInDaysMaxDuration(LONG* days) override;
    HRESULT put_PrintInDaysMaxDuration(LONG days) override;
    HRESULT get_PrintInWeeksMaxDuration(LONG* days) override;
    HRESULT put_PrintInWeeksMaxDuration(LONG days) override;
    HRESULT get_PrintInMonthsMaxDuration(LONG* days) override;
    HRESULT put_PrintInMonthsMaxDuration(LONG days) override;

    // Handlers of the timeline's StartDateChanged and SelectDate.
    virtual void OnTimelineStartDateChanged();
    virtual void OnTimelineSelectDate();

    // Background, links, bars and labels of the current view into rect.
    void DrawChart(HDC dc, const RECT& rect);
    // Paints the client area into dc at (0, 0) as WM_PAINT does: the chart below
    // the timeline strip (the timeline is a child window that paints itself).
    void PaintTo(HDC dc);
    // Skin pictures, each a bitmap or null, owned by the pane from now on.
    void SetSkinBitmaps(HBITMAP barLeft, HBITMAP barCenter, HBITMAP barRight, HBITMAP groupLeft, HBITMAP groupCenter,
                        HBITMAP groupRight, HBITMAP milestone);
    void ClearSkins();
    // The background picture, consumed; null removes it.
    void SetBackgroundBitmap(HBITMAP picture);

    const TimeScaleController& TimeScale() const noexcept { return scale_; }
    const ChartPaneEditor& Editor() const noexcept { return editor_; }
    const OffscreenBitmap& Offscreen() const noexcept { return offscreen_; }
    // The pen input; null without an ink collector.
    rux::ink::InkCollector* InkInput() const { return ink_.Collector(); }

private:
    // ChartPaneSurface
    HWND PaneWindow() const override { return window_; }
    LONG ChartTop() const override;
    LONG TopMarginOfRows() const override { return topMargin_; }
    const ChartLayout& RebuildLayout() override;
    DragScale CurrentDragScale() const override;
    HDC PaintedChart() const override { return offscreen_.Dc(); }
    void DrawBar(HDC dc, const TaskBarRecord& record, LONG yOffset) const override;
    void FireTaskLButtonDown(ITask* task, LONG keys) override;
    void FireTaskLButtonDblClk(ITask* task) override;
    // _ITimelinePaneEventsHandler
    HRESULT StartDateChanged() override;
    HRESULT SelectDate() override;

    friend LRESULT ObjectWindowProcedure<RuxGanttChartPane>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnCreate();
    void OnDestroy();
    void OnSize(int width, int height);
    void OnHorizontalScroll(WORD code);
    void OnPaint();
    bool OnNotify(NMHDR* header);
    bool CreateTimeline();
    void ApplyScrollBar(bool repaint);
    void Repaint();
    void FireTimeRangeChanged();
    void FireKeyDown(WPARAM key, LPARAM flags);
    void FirePendingGesture();
    void FollowPenOverBars();
    RECT ChartArea() const;
    // Printing.
    ChartLayoutInput PrintLayoutInput() const;
    void DeletePrintFont();
    void PrintPageRows(HDC dc, const RECT& chart, LONG first, LONG last);
    ChartTimeCells TimeCells() const;

    IGanttChartControl* control_ = nullptr; // the owner; not counted
    TimeScaleController scale_;
    HWND window_ = nullptr;
    HWND timelineWindow_ = nullptr;
    bool wholeInvalid_ = false; // a whole repaint was asked and has not run yet
    bool drawTasks_ = true;
    bool backgroundShown_ = false; // tasks are not drawn and the whole chart area shows the background
    CComPtr<ITimelinePane> timelinePane_;
    CComPtr<ITimelinePeriodEnum> timelinePeriods_;
    CComPtr<ITimelineSubperiodEnum> timelineCells_;
    DispatchEventSink<_ITimelinePaneEvents>* timelineSink_ = nullptr;
    DWORD timelineCookie_ = 0;
    VARIANT_BOOL timelineVisible_ = VARIANT_TRUE;
    LONG timelineHeight_ = 32;
    LONG topMargin_ = 0;
    ChartDrawingTools tools_;
    ChartSkin skin_;
    ChartLayout layout_;
    OffscreenBitmap offscreen_;
    ChartPaneEditor editor_;
    std::wstring tooltipText_;
    // Printing: the settings, then the state between PreparePrinting and EndPrinting.
    double printFactor_ = 1.0;
    RuxPrintScale printScale_ = psAutomatic;
    LONG printInDaysMax_ = 2;
    LONG printInWeeksMax_ = 28;
    LONG printInMonthsMax_ = 151;
    VARIANT_BOOL penMode_ = VARIANT_FALSE;
    LONG pendingGesture_ = 0; // reported at the next button release
    ChartPaneInk ink_{[this](int id) { pendingGesture_ = id; }};
    bool exportMode_ = false;
    HDC printDc_ = nullptr;
    LONG pageWidthMm_ = 0, pageHeightMm_ = 0, pageWidthPx_ = 0, pageHeightPx_ = 0;
    LONG stripeMm_ = 0;
    LONG printTopMarginMm_ = 0;
    HFONT printFont_ = nullptr;
    ChartLayout printLayout_;
    struct SavedView {
        DATE start = 0;
        RuxTimelinePeriodType type = ptDay;
        LONG count = 1;
    };
    std::optional<SavedView> savedView_;
    std::optional<std::pair<DATE, DATE>> printDates_; // the project's, from PreparePrinting to EndPrinting
    ConnectionPoint& events_;
};

} // namespace rux::control
