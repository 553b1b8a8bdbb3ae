#pragma once
// The map add-in's commands as the user finds them: File > Import/Export open.

#include <QDir>

namespace rux::shell {
class GanttMainFrame;
}

// Opens the File menu and its Import/Export sub-menu and saves
// import-export-menu.png with both shown. False when the sub-menu or the map
// commands are not there (the map add-in not loaded).
bool SaveMapShots(rux::shell::GanttMainFrame& frame, const QDir& folder);
