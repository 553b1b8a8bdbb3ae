#pragma once
// Where the parameter file lives: "Kestrelway/RuxGanttPro2/Params.xml" in the
// per-user local application-data folder. Reading falls back to "Rux/Params.xml"
// beside the running program while the user has no file of their own, so a
// file placed there serves until the first save.

#include <filesystem>

namespace rux::sheets {

enum class ParamsFileMode { Reading, Writing };

std::filesystem::path ParamsFilePath(ParamsFileMode mode);
// The same rule over given folders; an empty application-data folder stands
// for one the system does not give.
std::filesystem::path ParamsFilePath(ParamsFileMode mode, const std::filesystem::path& localApplicationData,
                                     const std::filesystem::path& programFolder);

} // namespace rux::sheets
