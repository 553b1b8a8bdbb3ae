#pragma once
// The program's place on the desktop, written by -RegServer and removed by
// -UnregServer: its desktop entry, which opens documents of the package type
// with the program, and its icon, per user.

#include <filesystem>
#include <string>

namespace rux::shell {

// False, with the cause in *error, when the entry or the icon cannot be written.
bool InstallProgramDesktopEntry(const std::filesystem::path& program, std::string* error);
bool RemoveProgramDesktopEntry(std::string* error);

} // namespace rux::shell
