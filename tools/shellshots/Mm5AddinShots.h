#pragma once
// The version-5 map add-in as a user of our map program finds it.

#include <QDir>

// Saves map-v5-toolbar.png (the map program as version 5 with the add-in
// connected: the Show button on its add-ins tool bar, the Topic menu open with
// Hide from Gantt checked for the selected topic) and sync-options.png (the
// synchronisation options dialog). False when a command is missing.
bool SaveMm5AddinShots(const QDir& folder);
