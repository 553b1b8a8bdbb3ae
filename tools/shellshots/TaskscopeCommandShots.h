#pragma once
// Pictures of the project view's commands: its page of the parameters sheet.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves project-view-options.png: the project view's page of the parameters
// sheet; false when it is missing.
bool SaveTaskscopeCommandShots(rux::shell::GanttApplication& application, const QDir& folder);
