#pragma once
// Replacing a file so that a failure at any step leaves the old file whole:
// the bytes go to a temporary file beside it, are flushed to disk, then renamed
// over it (see ReplacementFile for the mode, owner, links and leftovers).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace rux::files {

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string* error);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Writes all bytes to the descriptor, going on after interruptions; false with errno set on failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);

} // namespace rux::files
