#pragma once
// Reading a whole file into memory in one go: the buffer is sized from the
// file's length once, then filled with large reads.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace rux::files {

// Replaces bytes with the file's contents; false when the file cannot be
// opened or a read fails (bytes then holds no part of the file).
bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

} // namespace rux::files
