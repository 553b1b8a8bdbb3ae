#pragma once
// The edits of the task information pane, each applied to every selected
// task as one undo step ("ucModifyTask"). A value is written only where a
// task's own differs, so a field the user did not change is never written;
// a task that cannot be read ends the walk, and the step is closed in every case.

#include "app/taskui/pane/ShownTaskValues.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <utility>

namespace rux::pane {

class TaskEdits {
public:
    TaskEdits(IGanttChartControl* chart, TaskList tasks) : chart_(chart), tasks_(std::move(tasks)) {}

    // An empty name is not written.
    HRESULT SetName(const std::wstring& name);
    HRESULT SetPriority(RuxPriority priority);
    HRESULT SetPercentComplete(LONG percent);
    // Moves the starts; a task keeps its own milestone flag.
    HRESULT SetStartDate(DATE start);
    // Moves the finishes; milestones (every task one) are moved, not stretched.
    HRESULT SetEndDate(DATE end, bool milestones);
    HRESULT SetDuration(double days, RuxDurationUnit unit);
    // Written to every task.
    HRESULT SetMilestone(bool milestone);
    HRESULT SetColor(LONG color);

private:
    IGanttChartControl* chart_;
    TaskList tasks_;
};

} // namespace rux::pane
