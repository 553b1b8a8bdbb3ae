/*
 * Picks the folder for the hive files, treating an empty environment variable the same as an unset
 * one.
 */
#include "platform/registry/RegistryFolder.h"

#include "platform/files/UserFolders.h"

#include <cstdlib>

namespace rux::registry {

std::string RegistryFolder::Current()
{
    if (const char* folder = std::getenv(EnvironmentVariable); folder && *folder)
        return folder;
    return UserFolders::ApplicationData() + "/Kestrelway/Registry";
}

} // namespace rux::registry
