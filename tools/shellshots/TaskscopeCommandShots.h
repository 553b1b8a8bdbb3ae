#pragma once
// Pictures of the project view's commands: a row's context menu, a row dragged
// with Ctrl held over another one, and its page of the parameters sheet.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves project-view-menu.png and project-view-drag.png over the shown project
// view (the drag ends without a drop, so nothing moves), then
// project-view-options.png, the project view's page of the parameters sheet;
// false when a picture is missing.
bool SaveTaskscopeCommandShots(rux::shell::GanttApplication& application, const QDir& folder);
