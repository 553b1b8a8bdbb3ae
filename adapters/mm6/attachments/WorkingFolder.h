#pragma once
// The adapter's working folder for attachment files: the working copy of a
// Gantt attachment is the file named by its ID there.

#include "adapters/mm6/AdapterState.h"

#include <filesystem>
#include <string>

namespace rux::mm6adapter {

// The working copy of the attachment with this ID; empty for an ID that is no
// plain file name (it never leaves the folder).
std::filesystem::path WorkingFile(AdapterState& state, const std::wstring& attachmentId);

// Deletes the files of this instance's working folder, the files left directly
// in the shared attachments folder by earlier runs, and the working folders of
// instances that are no longer running; another running instance's stay.
void EmptyWorkingFolder(AdapterState& state);

} // namespace rux::mm6adapter
