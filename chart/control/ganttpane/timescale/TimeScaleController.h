#pragma once
// The chart pane's time scale: the zoom level over the hosted timeline, the
// fitting and resetting of the time range, the day-unit scroll bar and the
// view-settings text. It holds no window; the pane applies Scroll() to its
// scroll bar and repaints when told through the change callback.

#include "chart/control/ganttpane/timescale/ChartDateScale.h"
#include "chart/control/ganttpane/timescale/DayScrollRange.h"
#include "chart/control/ganttpane/timescale/ViewSettingsText.h"
#include "platform/com/activation/ComPtr.h"

#include <functional>

namespace rux::control {

class TimeScaleController {
public:
    // Called after every change of the scroll bar or of the view; the flag
    // says whether the pane must repaint.
    using ChangeHandler = std::function<void(bool repaint)>;

    void SetTimeline(ITimelinePane* timeline) { timeline_ = timeline; }
    ITimelinePane* Timeline() const { return timeline_; }
    void SetChangeHandler(ChangeHandler handler) { changed_ = std::move(handler); }

    LONG ZoomLevel() const { return level_; }
    const DayScrollRange& Scroll() const { return scroll_; }
    DATE ViewStart() const { return viewStart_; }
    DATE ViewEnd() const { return viewEnd_; }
    ChartDateScale Scale(LONG left, LONG right) const { return {viewStart_, viewEnd_, left, right}; }
    RuxTimelineSubperiodType Subperiod() const;

    void SetZoomLevel(LONG level);
    void ZoomIn();
    void ZoomOut();
    void StepZoomTo(LONG index);
    void SetPeriod(RuxTimelinePeriodType type, LONG count);

    void AdjustTimeRange(DATE minDate, DATE maxDate);
    void ResetTimeRange(DATE today);

    void UpdateView();
    void RefreshScrollBar(bool keepRange);
    void SyncScrollPosition();

    // True when the code scrolled (the pane then fires TimeRangeChanged).
    bool HorizontalScroll(WORD code, LONG trackDay);
    // True when the wheel moved the view by at least one whole notch.
    bool Wheel(SHORT delta);

    HRESULT GetViewSettings(BSTR* text) const;
    HRESULT PutViewSettings(LPCWSTR text);

private:
    void CacheView();
    // The view start after moving the timeline's start by delta periods, with
    // the start put back afterwards; end chooses the view end instead.
    DATE ShiftedViewBound(LONG delta, bool end);
    void Notify(bool repaint);

    CComPtr<ITimelinePane> timeline_;
    LONG level_ = 3;
    DayScrollRange scroll_;
    DATE viewStart_ = 0;
    DATE viewEnd_ = 0;
    ChangeHandler changed_;
};

} // namespace rux::control
