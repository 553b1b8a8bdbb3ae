/*
 * Finds the user's folders from environment variables and creates folder paths. XdgFolder takes a
 * variable only when its value starts with a slash and otherwise puts the given fallback below the
 * home folder, which comes from HOME, then the password database, then /tmp. Nothing is cached, so
 * a changed variable counts from the next call.
 */
#include "platform/files/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}

} // namespace

std::string UserFolders::XdgFolder(const char* variable, std::string_view fallbackBelowHome)
{
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return HomeFolder() + "/" + std::string(fallbackBelowHome);
}

std::string UserFolders::LocalApplicationData()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserFolders::ApplicationData()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserFolders::State()
{
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

std::string UserFolders::Pictures()
{
    return XdgFolder("XDG_PICTURES_DIR", "Pictures");
}

std::string UserFolders::Documents()
{
    return XdgFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string UserFolders::Temporary()
{
    if (const char* value = std::getenv("TMPDIR"); value && *value == '/')
        return value;
    return "/tmp";
}

bool UserFolders::IsFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool UserFolders::CreateFolderPath(const std::string& path)
{
    // Makes the parents first: for "/a/b" the passes make "/a" and then, with no slash left,
    // "/a/b" itself. The search starts at 1 so that the leading slash does not give an empty part.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        // EEXIST also comes for a plain file of that name, so a look at the path itself decides.
        if (slash == std::string::npos)
            return IsFolder(path);
    }
}
