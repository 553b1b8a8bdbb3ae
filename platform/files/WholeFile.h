#pragma once
// Reading a whole file into memory in one go: the buffer is sized from the
// file's length once, then filled with large reads. Only regular files are
// read, and never more than the caller's ceiling: a device, a pipe or a file
// of many gigabytes named by outside data is refused before memory is spent.

#include "platform/files/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rux::files {

enum class WholeFileError {
    None,
    CannotOpen, // missing, no permission
    NotRegular, // a folder, a pipe, a device, a socket
    TooLarge,   // longer than the ceiling
    ReadFailed,
};

struct WholeFileRead {
    WholeFileError error = WholeFileError::None;
    explicit operator bool() const noexcept { return error == WholeFileError::None; }
};

// Replaces bytes with the file's contents, at most ceiling bytes of them.
// On any failure bytes holds no part of the file. Opening never waits for a
// writer (a named pipe is refused, not waited on).
WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::size_t ceiling);
// The same into storage that is not cleared first: for large files read once.
WholeFileRead ReadWholeFile(const std::filesystem::path& file, ByteBuffer& bytes, std::size_t ceiling);

// The reason in words, for messages and the trace log ("is not a regular file").
const wchar_t* WholeFileErrorText(WholeFileError error);

} // namespace rux::files
