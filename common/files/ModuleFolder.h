#pragma once
// The folder of the module (shared library or program) whose code makes the
// call: each module compiles its own copy of this helper, so the language
// files and parameter files beside a library are found beside that library.

#include <filesystem>

namespace rux::common {

// Empty when the module's file cannot be told.
std::filesystem::path ModuleFolder();

} // namespace rux::common
