#pragma once
// What the project view's pictures share: its tool-bar command, its sheet, the
// shown sheet window and points inside its cells.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/win/windows/WinMessages.h"

namespace rux::shell {
class AddinCommand;
class GanttApplication;
class RuxGanttDisplayApplication;
} // namespace rux::shell

namespace taskscopeshots {

// The project view's tool-bar command, found by the name the add-in gave it; null when it is missing.
rux::shell::AddinCommand* ProjectViewCommand(rux::shell::RuxGanttDisplayApplication& central);
// The sheet whose "ProgID" attribute names the project view; null when there is none.
CComPtr<IGrid> ProjectViewSheet(rux::shell::RuxGanttDisplayApplication& central);
// Runs the project view's command as its tool-bar button does and answers its sheet when the
// command showed it; null (with the reason on standard error) otherwise.
CComPtr<IGrid> ShowProjectView(rux::shell::GanttApplication& application);
// The shown sheet window among the frame's descendants.
HWND ShownSheetWindow(HWND frame);
// The centre of the cell in pixels of the sheet window (the sheet answers cell positions in twips).
LPARAM CellPoint(IGrid& sheet, LONG col, LONG row);
// Says on standard error what is missing of the project view; false.
bool Fail(const char* what);

} // namespace taskscopeshots
