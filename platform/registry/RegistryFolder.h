#pragma once
// Where the hive files live: $RUX_REGISTRY_DIR when set, else a per-user folder
// under $XDG_CONFIG_HOME (default ~/.config). Read on every use, so a test that
// points the variable at a fresh folder gets fresh hives.

#include <string>

namespace rux::registry {

class RegistryFolder {
public:
    static constexpr const char* EnvironmentVariable = "RUX_REGISTRY_DIR";
    static constexpr const char* UserHiveFile = "user.reg";
    static constexpr const char* MachineHiveFile = "machine.reg";

    static std::string Current();
};

} // namespace rux::registry
