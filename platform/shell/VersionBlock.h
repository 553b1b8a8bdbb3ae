#pragma once
// The program's version block: its version is set once, in the build's project
// version, and read here at run time.

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::shell {

struct VersionBlock {
    WORD major = 0;
    WORD minor = 0;
    WORD patch = 0;
    WORD build = 0;
    std::wstring productVersion; // "2.5.0"
    std::wstring fileVersion;    // "2.5.0.0"
    std::wstring specialBuild;   // empty unless the build names one
};

const VersionBlock& ProgramVersionBlock();

// The block of a version text "major[.minor[.patch[.build]]]"; parts that are
// missing or no numbers are 0.
VersionBlock ParseVersionBlock(const std::string& version, const std::string& specialBuild = {});

} // namespace rux::shell
