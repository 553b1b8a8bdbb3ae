#pragma once
// Pictures of the task information pane over three selected tasks and of the
// project start date dialog.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves task-info-pane.png and start-date-dialog.png into folder; false when one could not be saved.
bool SaveTaskPaneShots(rux::shell::GanttApplication& application, const QDir& folder);
