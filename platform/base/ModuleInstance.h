#pragma once
// Instance handles name modules. A module's own resources (its pictures and
// cursors) are loaded through the instance handle of its name, as
// LoadCursorW(ModuleInstance("chart"), MAKEINTRESOURCEW(611)).

#include "platform/base/WinHandles.h"

#include <string>
#include <string_view>

// The same handle for the same name, for the life of the process; null for an empty name.
HINSTANCE ModuleInstance(std::string_view module);
// The module's name, empty for a handle ModuleInstance did not give.
std::string ModuleNameOf(HINSTANCE instance);
