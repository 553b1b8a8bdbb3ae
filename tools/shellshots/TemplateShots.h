#pragma once
// Pictures of the template bar docked in the main window with the templates
// of "Gantt Parts" listed, and of the Save As Template dialog.

#include <QDir>

namespace rux::shell {
class GanttMainFrame;
}

// Saves template-bar.png and export-template.png into folder; nothing is written elsewhere.
bool SaveTemplateShots(rux::shell::GanttMainFrame& frame, const QDir& folder);
