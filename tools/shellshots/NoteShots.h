#pragma once
// The task note pane docked under the chart: a task's rich-text note on the
// text tab and a handwritten note on the ink tab; and the hyperlink dialog.

#include <QDir>

namespace rux::shell {
class GanttApplication;
}

// Saves note-pane-text.png, note-pane-ink.png and hyperlink-dialog.png into folder. False when one failed.
bool SaveNoteShots(rux::shell::GanttApplication& application, const QDir& folder);
