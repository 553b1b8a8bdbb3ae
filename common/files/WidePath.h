#pragma once
// File-system paths from and to the program's wide texts. Names on disk are
// UTF-8 bytes, whatever the process locale.

#include <filesystem>
#include <string>
#include <string_view>

namespace rux::common {

// Empty for text that is no valid Unicode.
std::filesystem::path PathFromWide(std::wstring_view text);
// Empty for a path whose bytes are no valid UTF-8.
std::wstring WideFromPath(const std::filesystem::path& path);

} // namespace rux::common
