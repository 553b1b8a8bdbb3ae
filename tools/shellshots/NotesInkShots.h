#pragma once
// Pictures of handwriting and note printing: a task whose name is written by
// hand, shown in the task tree, and the preview of the printed task notes.

#include <QDir>

namespace rux::shell {
class GanttApplication;
} // namespace rux::shell

// Saves ink-task-name.png and print-task-notes.png into folder; false when one could not be saved.
bool SaveNotesInkShots(rux::shell::GanttApplication& application, const QDir& folder);
