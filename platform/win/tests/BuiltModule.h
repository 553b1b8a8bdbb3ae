#pragma once
// A module of this build, loaded from the build's program folder
// ($RUX_BINARY_DIR) and registered into the test process's own registry, as
// tests that create controls by ProgID need.

#include "platform/com/activation/ModuleExports.h"

namespace rux::win::testing {

// Loads the module file and runs its DllRegisterServer; the loaded module's
// handle goes to *module when asked for. Says on stderr why loading failed.
HRESULT RegisterBuiltModule(const char* file, void** module = nullptr);

} // namespace rux::win::testing
