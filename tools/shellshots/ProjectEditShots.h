#pragma once
// A picture of typing into the project view: resource names completed from a list.

#include <QDir>

namespace rux::shell {
class RuxGanttDisplayApplication;
}

// Shows the project view of the open project, types a new resource "Movers"
// into one row's Resources cell, then "Mo" into another's, saves
// project-view-completion.png with the list of matching names open and shows
// the chart again; false when the view or the list could not be shown or the
// picture saved.
bool SaveProjectEditShots(rux::shell::RuxGanttDisplayApplication& central, QWidget& window, const QDir& folder);
