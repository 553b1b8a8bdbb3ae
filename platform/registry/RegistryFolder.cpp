#include "RegistryFolder.h"

#include "platform/oleaut/TextEncoding.h"
#include "platform/win/ShellFolders.h"

#include <cstdlib>

namespace rux::registry {

std::string RegistryFolder::Current()
{
    if (const char* folder = std::getenv(EnvironmentVariable); folder && *folder)
        return folder;
    return rux::Utf8FromWide(ShellFolders::ApplicationData()).value_or(std::string()) + "/Kestrelway/Registry";
}

} // namespace rux::registry
