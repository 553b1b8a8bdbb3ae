#pragma once
// The state of a mouse drag on a bar: pressing a hot spot starts an end or a
// percent drag, moving more than 3 pixels from a press on a bar starts a move.
// The window turns the answers into capture, strip copies and the tooltip;
// the drop writes into the task.

#include "BarHitTest.h"
#include "ChartDateScale.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

enum class DragMode { None = 0, Move = 1, End = 2, Percent = 3 };

// What the time scale tells a drag about dates.
struct DragScale {
    ChartDateScale scale;
    RuxTimelineSubperiodType subperiod = stDay;
    double hoursPerDay = 8;
};

class BarDrag {
public:
    struct Step {
        bool started = false;     // a drag began: save the strip (move, end), show the tooltip
        bool redraw = false;      // the frame (move, end) or the percent bar changed
    };

    // A press on a valid hot task at x with the zone found by the hover test;
    // true when the press fires TaskLButtonDown (a press on the bar body).
    bool Press(LONG x, BarZone zone, const TaskBarRecord& record);
    Step Move(LONG x);
    // Writes the dragged value into the task; fine is the Alt key.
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
