#pragma once
// Whether a file can be opened for reading, and if not why: the one probe
// behind the messages that name why a document could not be opened.

#include <filesystem>

namespace rux::common {

// 0 when the file can be opened for reading; else the error number of the
// attempt (ENOENT, EACCES, ...), EISDIR for a folder and ENODEV for a pipe,
// socket or device, which is no document. Never waits on a pipe.
int FileReadError(const std::filesystem::path& file);

} // namespace rux::common
