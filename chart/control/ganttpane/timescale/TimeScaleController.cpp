/*
 * Keeps the zoom level, the timeline's period and start, and the scroll bar's day range in step.
 * Zooming and scrolling write to the timeline first, then read the resulting view back into the
 * cached bounds, derive scroll_ from them and report through changed_. Most steps do nothing
 * without a timeline, though the zoom level is still recorded.
 */
#include "chart/control/ganttpane/timescale/TimeScaleController.h"

#include "chart/control/ganttpane/timescale/CalendarSpan.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <cmath>

namespace rux::control {

namespace {

LONG DayNumber(DATE date)
{
    return static_cast<LONG>(std::trunc(date));
}

} // namespace

RuxTimelineSubperiodType TimeScaleController::Subperiod() const
{
    RuxTimelineSubperiodType subperiod = stDay;
    if (timeline_)
        timeline_->get_SubperiodType(&subperiod);
    return subperiod;
}

void TimeScaleController::SetZoomLevel(LONG level)
{
    const LONG old = level_;
    level_ = ZoomTable::Clamp(level);
    const ZoomRow row = ZoomTable::Row(level_);
    if (timeline_) {
        timeline_->put_PeriodType(row.type);
        timeline_->put_PeriodCount(row.count);
    }
    // The existing scroll range is kept only if the clamped level is above the value level_ held
    // on entry; otherwise it may widen.
    RefreshScrollBar(level_ > old);
}

void TimeScaleController::ZoomIn()
{
    level_ -= 1;
    SetZoomLevel(level_);
}

void TimeScaleController::ZoomOut()
{
    level_ += 1;
    SetZoomLevel(level_);
}

void TimeScaleController::StepZoomTo(LONG index)
{
    // Clamping the target first lets the loop end, because SetZoomLevel clamps each step too.
    // Going from 5 to 3 applies 4 and then 3.
    const LONG target = ZoomTable::Clamp(index);
    while (level_ != target) {
        level_ += level_ < target ? 1 : -1;
        SetZoomLevel(level_);
    }
}

// Writes the row that LevelForPeriod hands back, which need not equal the arguments. Neither the
// scroll range nor the listener is touched, so callers finish with their own update.
void TimeScaleController::SetPeriod(RuxTimelinePeriodType type, LONG count)
{
    ZoomRow applied{};
    level_ = ZoomTable::LevelForPeriod(type, count, applied);
    if (timeline_) {
        timeline_->put_PeriodType(applied.type);
        timeline_->put_PeriodCount(applied.count);
    }
}

void TimeScaleController::AdjustTimeRange(DATE minDate, DATE maxDate)
{
    const DATE lo = std::floor(minDate);
    const DATE hi = std::ceil(maxDate);
    CalendarSpan span;
    // The negated comparison also rejects NaN, and a range within a single whole date number is
    // ignored.
    if (!(hi > lo) || !DateDifferenceYmd(lo, hi, span) || !timeline_)
        return;
    const ZoomRow period = FittingPeriod(span);
    SetPeriod(period.type, period.count);
    // The period and a provisional start must be set before the view bounds are read, as the spare
    // room is measured from them.
    timeline_->put_StartDate(lo);
    DATE vs = lo, ve = hi;
    timeline_->get_ViewStartDate(&vs);
    timeline_->get_ViewEndDate(&ve);
    // Half of the spare days go before the range. For 100 to 110 seen in a view of 98 to 118, the
    // margin is (9 + 2) / 2 = 5.5, and the start becomes 95.
    const double margin = ((ve - hi + 1) + (lo - vs)) / 2;
    timeline_->put_StartDate(std::ceil(lo - margin));
    UpdateView();
}

void TimeScaleController::ResetTimeRange(DATE today)
{
    SetPeriod(ptWeek, 1);
    if (timeline_)
        timeline_->put_StartDate(std::floor(today));
    UpdateView();
}

// Finds where the view would begin or end after moving delta periods by really moving the
// timeline, then putting the old start back. It dereferences timeline_ unchecked, so callers test
// it first.
DATE TimeScaleController::ShiftedViewBound(LONG delta, bool end)
{
    DATE start = 0, bound = end ? viewEnd_ : viewStart_;
    timeline_->get_StartDate(&start);
    timeline_->ChangeStartPeriod(delta);
    if (end)
        timeline_->get_ViewEndDate(&bound);
    else
        timeline_->get_ViewStartDate(&bound);
    timeline_->put_StartDate(start);
    return bound;
}

void TimeScaleController::CacheView()
{
    if (!timeline_)
        return;
    timeline_->get_ViewStartDate(&viewStart_);
    timeline_->get_ViewEndDate(&viewEnd_);
}

// Rebuilds the scroll range from scratch, reaching one full period count before and after the
// current view. The bounds are cached after both probes, once the start is restored.
void TimeScaleController::UpdateView()
{
    if (!timeline_)
        return;
    LONG count = 1;
    timeline_->get_PeriodCount(&count);
    const DATE low = ShiftedViewBound(-count, false);
    const DATE high = ShiftedViewBound(count, true);
    CacheView();
    scroll_.minimum = DayNumber(low);
    scroll_.maximum = DayNumber(high);
    // Both view ends are inclusive: days 100 to 106 make a page of 7.
    scroll_.page = DayNumber(viewEnd_) - DayNumber(viewStart_) + 1;
    scroll_.position = DayNumber(viewStart_);
    Notify(false);
}

void TimeScaleController::RefreshScrollBar(bool keepRange)
{
    if (!timeline_)
        return;
    if (!keepRange) {
        // The range can only grow here, by looking one period to each side.
        scroll_.minimum = std::min(scroll_.minimum, DayNumber(ShiftedViewBound(-1, false)));
        scroll_.maximum = std::max(scroll_.maximum, DayNumber(ShiftedViewBound(1, true)));
    }
    CacheView();
    scroll_.page = DayNumber(viewEnd_) - DayNumber(viewStart_) + 1;
    Notify(true);
}

void TimeScaleController::SyncScrollPosition()
{
    CacheView();
    const LONG p = DayNumber(viewStart_);
    if (p < scroll_.minimum)
        scroll_.minimum = p;
    else if (p > scroll_.maximum - scroll_.page + 1)
        scroll_.maximum = p + scroll_.page - 1;
    scroll_.position = p;
    Notify(true);
}

bool TimeScaleController::HorizontalScroll(WORD code, LONG trackDay)
{
    if (!timeline_)
        return false;
    switch (code) {
    case SB_LINELEFT: timeline_->ChangeStartSubperiod(-1); break;
    case SB_LINERIGHT: timeline_->ChangeStartSubperiod(1); break;
    case SB_PAGELEFT: timeline_->ChangeStartPeriod(-1); break;
    case SB_PAGERIGHT: timeline_->ChangeStartPeriod(1); break;
    // trackDay matters for this code alone; it is a day number in the same units as scroll_.
    case SB_THUMBTRACK: timeline_->put_StartDate(trackDay); break;
    // Unhandled codes return before the sync, so they cause no notification.
    default: return false;
    }
    SyncScrollPosition();
    return true;
}

bool TimeScaleController::Wheel(SHORT delta)
{
    // A partial notch (high-resolution wheels, touchpads) moves nothing; the
    // timeline would otherwise re-align a week view on a zero step.
    const LONG notches = delta / -120;
    if (!timeline_ || notches == 0)
        return false;
    timeline_->ChangeStartSubperiod(notches);
    return true;
}

// On success the caller owns the returned string and must free it; on failure a non-null text is
// left holding null.
HRESULT TimeScaleController::GetViewSettings(BSTR* text) const
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (!timeline_)
        return E_FAIL;
    ViewSettings settings;
    settings.scroll = scroll_;
    HRESULT hr = timeline_->get_PeriodType(&settings.period.type);
    if (SUCCEEDED(hr))
        hr = timeline_->get_PeriodCount(&settings.period.count);
    if (SUCCEEDED(hr))
        hr = timeline_->get_StartDate(&settings.startDate);
    if (FAILED(hr))
        return hr;
    *text = FormatViewSettings(settings).Detach();
    return S_OK;
}

HRESULT TimeScaleController::PutViewSettings(LPCWSTR text)
{
    ViewSettings settings;
    // Parsing comes first, so malformed text changes neither the timeline nor scroll_.
    if (!ParseViewSettings(text, settings))
        return E_INVALIDARG;
    if (!timeline_)
        return E_FAIL;
    HRESULT hr = timeline_->put_PeriodType(settings.period.type);
    if (SUCCEEDED(hr))
        hr = timeline_->put_PeriodCount(settings.period.count);
    if (SUCCEEDED(hr))
        hr = timeline_->put_StartDate(settings.startDate);
    if (FAILED(hr))
        return hr;
    // The stored scroll range is taken over as it is, where UpdateView would compute a new one.
    // SetPeriod then brings level_ in line with the restored period.
    scroll_ = settings.scroll;
    SetPeriod(settings.period.type, settings.period.count);
    CacheView();
    Notify(true);
    return S_OK;
}

void TimeScaleController::Notify(bool repaint)
{
    if (changed_)
        changed_(repaint);
}

} // namespace rux::control
