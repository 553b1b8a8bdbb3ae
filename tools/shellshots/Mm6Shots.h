#pragma once
// A map of the map program opened as a document: the progress window while the
// map is read, the chart with the map's topics as tasks, and the map program's
// own window on the map the program saved.

#include <QDir>

#include <string>

namespace rux::shell {
class GanttApplication;
}

// Writes two maps with the map program's object model, opens the larger one
// and saves mm6-progress.png while its topics are read, then the smaller one
// and saves mm6-open.png; a task is added and the map saved, and the map
// program pictures the saved file as map-window-after-save.png. The document
// at `reopen` is opened again afterwards. False, with a note, when a map
// cannot be opened as a document.
bool SaveMm6Shots(rux::shell::GanttApplication& application, const QDir& folder, const std::wstring& reopen);
