#pragma once
// Our project program filled by the project export: the program's class is
// served in this process under its ProgID before the add-ins connect; the
// shot clicks File > Import/Export > Export to Project Program… on the open
// document and saves the program's window as project-program.png.

#include <QDir>

namespace rux::shell {
class GanttMainFrame;
}

// Registers the project program's ProgID and serves its class object here.
void ServeProjectProgram();

// False when the command is missing or disabled, or the program got no rows.
bool SaveProjectProgramShots(rux::shell::GanttMainFrame& frame, const QDir& folder);
