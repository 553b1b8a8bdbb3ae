#pragma once
// Pictures of the sheet add-ins in the main window: a user sheet with values
// and formulas, a snapshot of the project and the total-cost sheet.

#include <QDir>

namespace rux::shell {
class GanttMainFrame;
class RuxGanttDisplayApplication;
} // namespace rux::shell

// Adds a user sheet and a snapshot through their commands' menus and opens the
// total-cost sheet; saves user-sheet.png, snapshot-sheet.png and
// total-cost-sheet.png into folder. False when an add-in is missing or a
// picture could not be saved.
bool SaveSheetAddinShots(rux::shell::GanttMainFrame& frame, rux::shell::RuxGanttDisplayApplication& central,
                         const QDir& folder);
