#pragma once
// RuxGantt as a map program connected with it shows it: its host-mode menus.

#include <QDir>

namespace rux::shell {
class GanttApplication;
}

// Connects the program with a version-5 map program (no adapter takes that
// host, so only the menus change), shows the host-mode menu bar a frame made
// by the connection has, and saves host-mode.png with the File menu open
// (Import/Export, the print commands and Exit). Standalone again afterwards,
// on the same document: the full menus come back. False when a step fails.
bool SaveHostModeShot(rux::shell::GanttApplication& application, const QDir& folder);
