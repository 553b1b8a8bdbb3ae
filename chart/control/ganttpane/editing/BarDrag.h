#pragma once
// The state of a mouse drag on a bar: pressing a hot spot starts an end or a
// percent drag, moving more than 3 pixels from a press on a bar starts a move.
// The window turns the answers into capture, strip copies and the tooltip;
// the drop writes into the task.

#include "chart/control/ganttpane/bars/BarHitTest.h"
#include "chart/control/ganttpane/timescale/ChartDateScale.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::control {

enum class DragMode { None = 0, Move = 1, End = 2, Percent = 3 };

// What the time scale tells a drag about dates.
struct DragScale {
    ChartDateScale scale;
    RuxTimelineSubperiodType subperiod = stDay;
    double hoursPerDay = 8;
};

// The edit a drop makes: nothing, a new start (duration kept), a new end or a
// new percent complete.
struct DropEdit {
    enum Kind { None, Start, End, Percent } kind = None;
    DATE date = 0;
    LONG percent = 0;
};

class BarDrag {
public:
    struct Step {
        bool started = false; // a drag began: save the strip (move, end), show the tooltip
        bool redraw = false;  // the frame (move, end) or the percent bar changed
    };

    // A press on a valid hot task at x with the zone found by the hover test;
    // true when the press fires TaskLButtonDown (a press on the bar body).
    bool Press(LONG x, BarZone zone, const TaskBarRecord& record);
    Step Move(LONG x);
    // The edit of a drop on a task with these stored dates; fine is the Alt
    // key. An end before the start is refused.
    DropEdit PlanDrop(DATE taskStart, DATE taskEnd, ICalendar* calendar, const DragScale& dragScale, bool fine) const;
    // Writes the planned edit into the task; the model records the undo unit.
    void Drop(ITask* task, const DragScale& dragScale, bool fine) const;
    void Reset();

    DragMode Mode() const { return mode_; }
    LONG Percent() const { return percent_; }
    const TaskBarRecord& Record() const { return record_; }
    // The frame of the bar at the drag position, in chart coordinates.
    RECT FrameRect() const;
    std::wstring TooltipText(const DragScale& dragScale, bool fine) const;

private:
    DATE MovedStart(const DragScale& dragScale, bool fine) const;
    DATE DraggedEnd(const DragScale& dragScale, bool fine) const;

    DragMode mode_ = DragMode::None;
    bool pressed_ = false;
    LONG pressX_ = 0;
    LONG lastX_ = 0;
    LONG percent_ = 0;
    TaskBarRecord record_;
};

} // namespace rux::control
