#pragma once
// Pictures of the project view: its tool-bar command run as a click on the
// button runs it, the sheet it makes shown with the task tree in its row
// headers, then with a group collapsed by a click on the group's box.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves project-view.png and project-view-collapsed.png, expands the group again
// and shows the chart; false when the project view's command, its sheet, its
// group box or a picture is missing.
bool SaveTaskscopeShots(rux::shell::GanttApplication& application, const QDir& folder);
