/*
 * Mouse positions become a drag mode, and the drag becomes a preview and finally one edit of a
 * task. Press copies the bar's record and the starting x, Move advances the last x or the percent,
 * and the frame, tooltip and planned drop are all computed from that state without changing it.
 * Drop has to come before Reset, which clears the mode that decides the edit.
 */
#include "chart/control/ganttpane/editing/BarDrag.h"

#include "chart/control/ganttpane/bars/BarGeometry.h"
#include "chart/control/ganttpane/editing/DragDates.h"
#include "chart/control/ganttpane/timescale/ShortDateText.h"
#include "platform/com/activation/ComPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rux::control {

namespace {

// The whole part of a DATE is the day and the fraction is the time, so a date at midnight counts
// as having no time.
bool HasTimeOfDay(DATE date)
{
    return date != std::floor(date);
}

std::wstring ShortDate(DATE date, RuxTimelineSubperiodType subperiod, double hoursPerDay)
{
    std::wstring result = ShortDateText(date);
    if (subperiod == stDay) {
        // The day's fraction is scaled to working hours and cut to whole ones: with 8 hours a day,
        // a fraction of 0.5 gives " + 4h".
        const double h = DragDates::UsableHoursPerDay(hoursPerDay);
        result += L" + " + std::to_wstring(static_cast<int>(h * (date - std::floor(date)))) + L"h";
    }
    return result;
}

} // namespace

bool BarDrag::Press(LONG x, BarZone zone, const TaskBarRecord& record)
{
    pressX_ = lastX_ = x;
    record_ = record;
    pressed_ = true;
    if (zone == BarZone::End) {
        mode_ = DragMode::End;
        return false;
    }
    if (zone == BarZone::Progress) {
        // Gives the tooltip a figure to show before the first move.
        percent_ = record.percentComplete;
        mode_ = DragMode::Percent;
        return false;
    }
    // The mode is left alone here, so after a Reset a plain click stays in None and its drop plans
    // no edit.
    return true;
}

BarDrag::Step BarDrag::Move(LONG x)
{
    Step step;
    if (!pressed_ || x == lastX_)
        return step;
    if (mode_ == DragMode::Percent) {
        lastX_ = x;
        const LONG w = record_.rect.right - record_.rect.left - 2;
        // A bar of one or two pixels has no room for a strip to drag along.
        if (w > 0) {
            // With a bar 52 pixels wide, w is 50 and 40 percent is 20 pixels. Pressing at 120 and
            // moving to 130 gives v = 30, which is 60 percent.
            const LONG v = x + record_.percentComplete * w / 100 - pressX_;
            percent_ = std::clamp<LONG>(static_cast<LONG>(std::trunc(v * 100.0 / w + 0.5)), 0, 100);
        }
        step.redraw = true;
        return step;
    }
    // Once a drag has begun the threshold no longer applies, so the bar also follows back to
    // within 3 pixels of the press.
    if (mode_ == DragMode::End || mode_ == DragMode::Move) {
        lastX_ = x;
        step.redraw = true;
        return step;
    }
    // A group cannot be moved by its body, though its end and progress zones are handled above.
    if (record_.Kind() == BarKind::Group)
        return step;
    lastX_ = x;
    if (std::abs(x - pressX_) > 3) {
        mode_ = DragMode::Move;
        step.started = step.redraw = true;
    }
    return step;
}

RECT BarDrag::FrameRect() const
{
    RECT r = BarGeometry::BarRect(record_);
    const LONG dx = lastX_ - pressX_;
    if (mode_ == DragMode::Move)
        r.left += dx;
    // A move shifts both edges, an end drag only the right one. The frame stays at least one pixel
    // wide: edges 20 and 40 dragged by -30 give 20 and 21.
    r.right = std::max(r.right + dx, r.left + 1);
    return r;
}

DATE BarDrag::MovedStart(const DragScale& s, bool fine) const
{
    // Keeps the distance between cursor and bar edge: a bar at 70 grabbed at 75 and dragged to 95
    // starts at 90 before snapping.
    const DATE d = s.scale.XToDate(lastX_ + record_.rect.left - pressX_);
    return DragDates::SnapDate(d, fine, s.subperiod, s.hoursPerDay);
}

DATE BarDrag::DraggedEnd(const DragScale& s, bool fine) const
{
    const DATE d = s.scale.XToDate(lastX_ + record_.rect.right - pressX_);
    return DragDates::SnapDate(d, fine, s.subperiod, s.hoursPerDay);
}

DropEdit BarDrag::PlanDrop(DATE start, DATE end, ICalendar* calendar, const DragScale& s, bool fine) const
{
    DropEdit edit;
    if (mode_ == DragMode::Move) {
        const DATE stored = DragDates::ToStoredDate(MovedStart(s, fine), s.subperiod, s.hoursPerDay, calendar);
        if (stored != start)
            edit = {DropEdit::Start, stored, 0};
    } else if (mode_ == DragMode::End) {
        // A whole-day end is stored as the last day but drawn to the next midnight. A stored end
        // of 45293 is compared as 45294, and a drop at 45296 is stored as 45295.
        const DATE exclusive = HasTimeOfDay(end) ? end : end + 1;
        DATE stored = DragDates::ToStoredDate(DraggedEnd(s, fine), s.subperiod, s.hoursPerDay, calendar);
        if (stored != exclusive && stored >= start) {
            if (!HasTimeOfDay(stored))
                stored -= 1;
            edit = {DropEdit::End, stored, 0};
        }
    } else if (mode_ == DragMode::Percent) {
        edit = {DropEdit::Percent, 0, percent_};
    }
    return edit;
}

void BarDrag::Drop(ITask* task, const DragScale& s, bool fine) const
{
    if (!task)
        return;
    CComPtr<ICalendar> calendar;
    task->get_Calendar(&calendar);
    DATE start = 0, end = 0;
    // The dates are read from the task at the drop, so the comparison uses the model's current
    // values and not the record copied at the press.
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    const DropEdit edit = PlanDrop(start, end, calendar, s, fine);
    switch (edit.kind) {
    case DropEdit::Start: task->SetStartEndDate(edit.date); break;
    case DropEdit::End: task->put_EndDate(edit.date); break;
    case DropEdit::Percent: task->put_PercentComplete(edit.percent); break;
    case DropEdit::None: break;
    }
}

void BarDrag::Reset()
{
    mode_ = DragMode::None;
    pressed_ = false;
}

std::wstring BarDrag::TooltipText(const DragScale& s, bool fine) const
{
    DATE from = 0, to = 0;
    if (mode_ == DragMode::Move) {
        from = MovedStart(s, fine);
        to = from + (record_.end - record_.start);
    } else if (mode_ == DragMode::End) {
        // The start is not being dragged, so it is snapped finely whether or not Alt is held.
        from = DragDates::SnapDate(record_.start, true, s.subperiod, s.hoursPerDay);
        to = DraggedEnd(s, fine);
    } else {
        return std::to_wstring(percent_) + L" %";
    }
    return ShortDate(from, s.subperiod, s.hoursPerDay) + L" ... " + ShortDate(to, s.subperiod, s.hoursPerDay);
}

} // namespace rux::control
