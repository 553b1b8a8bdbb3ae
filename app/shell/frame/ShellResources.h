#pragma once
// The main window's resources: the standalone and host menus, the tool-bar
// button lists and the accelerator table, registered by number with the
// menus and frame kits under the program's module name.

#include "platform/base/WinTypes.h"

namespace rux::shell {

// The module name the resources are registered under.
inline constexpr const char* kShellModule = "RuxGantt";

// Registers every resource once per process.
void RegisterShellResources();

} // namespace rux::shell
