#pragma once
// Pictures of the project view's commands: its context menu open over the
// sheet, a row dragged with Ctrl over another (the row shaded), and its page
// of the parameters sheet.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Shows the project view and saves project-view-menu.png, project-view-drag.png
// and project-view-options.png; the drag is let go without Ctrl, so nothing
// moves. Shows the chart again; false when a picture is missing.
bool SaveTaskscopeCommandShots(rux::shell::GanttApplication& application, const QDir& folder);
