#pragma once
// Pictures of the parameters sheet as View > Parameters opens it.

#include <QDir>

namespace rux::shell {
class GanttMainFrame;
}

// Saves parameters-main.png and parameters-fonts.png (the tasks' font chosen)
// into folder; false when one could not be saved.
bool SaveParametersShots(rux::shell::GanttMainFrame& frame, const QDir& folder);
