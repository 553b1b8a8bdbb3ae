#pragma once
// Pictures of the task information pane over three selected tasks and of the
// project start date dialog; the leaf-task selection the note pictures use too.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves task-info-pane.png and start-date-dialog.png into folder; false when one could not be saved.
bool SaveTaskPaneShots(rux::shell::GanttApplication& application, const QDir& folder);

// Clicks the rows of the first tasks that have no subtasks, the first alone and the rest with Ctrl.
void SelectLeafTasks(IGanttChartControl& chart, ITaskTree& tree, int wanted);
