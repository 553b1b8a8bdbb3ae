#pragma once
// The open project exported as a map and shown in our mind-map program's window.

#include <QDir>

namespace rux::shell {
class RuxGanttDisplayApplication;
}

// Exports the open document as a map into the folder, opens it in the map
// window and saves map-window.png; the map file is removed again. False when
// the export, the opening or the picture fails.
bool SaveMapWindowShot(rux::shell::RuxGanttDisplayApplication& central, const QDir& folder);
