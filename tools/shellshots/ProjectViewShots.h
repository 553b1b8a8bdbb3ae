#pragma once
// Pictures of the project view: the sheet the project-view add-in keeps in the
// open document, shown with the tree in its row headers, then with a group collapsed.

#include <QDir>
#include <QWidget>

namespace rux::shell {
class RuxGanttDisplayApplication;
}

// Shows the project-view sheet and saves project-view.png, collapses the first
// group and saves project-view-collapsed.png, then expands it again; false when the
// add-in made no sheet or a picture could not be saved.
bool SaveProjectViewShots(QWidget& window, rux::shell::RuxGanttDisplayApplication& central, const QDir& folder);
