/*
 * Declares one COM object that is at once the ruler's dispatch interface, its hosted window, its
 * event source and both of its cell enumerators. It keeps two sets of cells, one for the screen
 * and one for print, and the enumerators choose between them by the flag given to Reset. Screen
 * cells are rebuilt by setters and size messages, print cells by Print. Printing needs the order
 * PreparePrinting, Print, EndPrinting, since the first supplies the page sizes and fonts.
 */
#pragma once
// The timeline pane: the two-band time ruler above the Gantt chart. The chart
// pane drives it through ITimelinePane and reads its cells through the two
// private cell enumerators; the layout lives in TimelineLayout.

#include "chart/control/PaneTrackMessage.h"
#include "chart/control/timeline/TimelineCellCursors.h"
#include "chart/control/timeline/TimelineLayout.h"
#include "chart/control/timeline/TimelinePainter.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::control {

// TimelineCellSource is a private base: only the two cursor bases reach the cells through it, by
// way of PeriodSource and SubperiodSource.
class RuxTimelinePane : public ComObject<DispatchImpl<ITimelinePane>, TimelinePeriodCursor, TimelineSubperiodCursor,
                                         ConnectionPointContainerImpl, IHostedControl>,
                        private TimelineCellSource {
public:
    RuxTimelinePane();
    ~RuxTimelinePane() override;

    static constexpr const wchar_t* WindowClassName = L"RuxGanttChartControl.TimelinePane";

    // Creates the pane's window as a child of `parent`; null on failure.
    HWND CreatePaneWindow(HWND parent, const RECT& rect);
    // Null before creation.
    HWND Window() const noexcept { return window_; }
    // IHostedControl
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;

    HRESULT put_PeriodType(RuxTimelinePeriodType type) override;
    HRESULT get_PeriodType(RuxTimelinePeriodType* type) override;
    HRESULT put_PeriodCount(LONG count) override;
    HRESULT get_PeriodCount(LONG* count) override;
    HRESULT put_StartDate(DATE date) override;
    HRESULT get_StartDate(DATE* date) override;
    HRESULT get_ViewStartDate(DATE* date) override;
    HRESULT get_ViewEndDate(DATE* date) override;
    HRESULT get_SubperiodType(RuxTimelineSubperiodType* type) override;
    HRESULT put_PrintKoef(double factor) override;
    HRESULT ChangeStartPeriod(LONG delta) override;
    HRESULT ChangeStartSubperiod(LONG delta) override;
    HRESULT Refresh() override;
    HRESULT PreparePrinting(LONG dc) override;
    HRESULT EndPrinting() override;
    HRESULT Print(LONG dc, LONG left, LONG top, LONG right, LONG bottom) override;

    // Window messages, reachable by tests without a window.
    void OnMouseWheel(int wheelDelta);
    // WM_PANE_TRACK: writes the date under the cursor (0 for none) into `date`.
    void TrackDateAtCursor(DATE* date, LPARAM mode, POINT cursor);
    // The reference stays good for the pane's lifetime, but each recompute replaces the cells
    // inside, so do not keep pointers to single cells.
    const TimelineCells& ScreenCells() const noexcept { return screenCells_; }
    // An index into the screen subperiods, or -1 for none. Paint sets it back to -1.
    int HighlightedSubperiod() const noexcept { return highlighted_; }

private:
    const TimelineCells& CellsFor(bool print) const override { return print ? printCells_ : screenCells_; }
    LONG CurrentSubperiodType() const override { return layout_.SubperiodType(); }
    // Both cursors walk this same object; each keeps its own position and print flag.
    const TimelineCellSource& PeriodSource() const override { return *this; }
    const TimelineCellSource& SubperiodSource() const override { return *this; }

    // The window procedure needs this to reach private members such as HandleMessage.
    friend LRESULT ObjectWindowProcedure<RuxTimelinePane>(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void Recompute(const RECT& rect, bool sizeOnly);
    void RecomputeScreen(bool sizeOnly);
    int MeasureLabel(HFONT font, const std::wstring& text) const;
    void Redraw();
    void Fire(DISPID event);
    void DeletePrintFonts();
    TimelineLook Look(bool print) const;

    TimelineLayout layout_;
    // Scales the print font height; read only by PreparePrinting.
    double printFactor_ = 1.0;
    TimelineCells screenCells_;
    TimelineCells printCells_;
    COLORREF shadowColor_;
    COLORREF textColor_;
    COLORREF faceColor_;
    // The pen, brush and fonts are made in the constructor and deleted in the destructor; Look
    // only lends them to the painter.
    HPEN shadowPen_ = nullptr;
    HBRUSH faceBrush_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT normalFont_ = nullptr;
    int highlighted_ = -1;
    // The cell last reported by event 2, kept apart from highlighted_ because that one is cleared
    // by painting.
    int lastTracked_ = -1;
    // Borrowed from the caller of PreparePrinting and never deleted here.
    HDC printDc_ = nullptr;
    int pageWidthMm_ = 0, pageHeightMm_ = 0, pageWidthPx_ = 0, pageHeightPx_ = 0;
    HFONT printBoldFont_ = nullptr;
    HFONT printNormalFont_ = nullptr;
    // True only inside Print.
    bool printing_ = false;
    HWND window_ = nullptr;
    ConnectionPoint& events_;
};

} // namespace rux::control
