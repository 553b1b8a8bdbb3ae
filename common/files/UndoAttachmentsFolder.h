#pragma once
// The folder in which undo keeps copies of the attachments of deleted tasks.
// Each process has its own, "Undo/<process id>" inside the per-user
// attachments folder, marked as alive by a named mutex it holds: a second
// running instance never empties the copies of the first. The folder goes
// when the process ends normally, and with it the mutex's lock file; a folder
// or lock file left by a process that died is removed by the next reset of
// any instance.

#include <string>

namespace rux::common {

class UndoAttachmentsFolder {
public:
    UndoAttachmentsFolder() = delete;

    // This process's folder, created when missing; empty when it cannot be made.
    static std::wstring Path();

    // Empties this process's folder and removes what processes that no longer
    // run left in "Undo" (the chart control does it when it is constructed).
    static void Reset();
};

} // namespace rux::common
