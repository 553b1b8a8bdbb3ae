#pragma once
// Replacing a file so that a failure at any step leaves the old file whole:
// the bytes go to a temporary file beside it, are flushed to disk, then renamed over it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace rux::files {

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* error);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Flushes a written file to disk.
bool SyncFile(const std::filesystem::path& file);

// A fresh name beside the file for its temporary copy.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& file);

} // namespace rux::files
