#include "RegistryFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace rux::registry {

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

} // namespace

std::string RegistryFolder::Current()
{
    if (const char* folder = std::getenv(EnvironmentVariable); folder && *folder)
        return folder;
    std::string config;
    // The base directory specification ignores relative values.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = HomeFolder() + "/.config";
    return config + "/Kestrelway/Registry";
}

} // namespace rux::registry
