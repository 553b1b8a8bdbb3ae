/*
 * Builds the text of per-user desktop integration files and installs or removes them below the
 * data folder. An install first checks the path that will stand in the entry, then writes whole
 * files, creating their folders, and last runs the desktop's own tool so that its database matches
 * the files. Removal takes the same route in reverse and also ends with the tool. Failures to
 * write or delete come back as false with a sentence in the caller's string, which may be null;
 * the tool's result does not affect installing or removing.
 */
#include "common/desktop/DesktopFiles.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Handed to the spawned tools, so they see the same environment as this process, PATH and
// XDG_DATA_HOME included.
extern char** environ;

namespace rux::common {

namespace {

namespace fs = std::filesystem;

// Characters that make an Exec argument need quotes, and those escaped inside them.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// A value of a desktop entry's string type: backslashes doubled.
std::string EntryString(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// An absolute path fit for an entry line: no line breaks, which would start a new key.
bool UsablePath(const fs::path& path, std::string* error)
{
    // The line-break check matters because EntryString escapes backslashes alone: a newline would
    // reach the file as it is and end the Exec line early.
    const std::string text = path.string();
    if (path.is_absolute() && text.find_first_of("\n\r") == std::string::npos)
        return true;
    if (error != nullptr)
        *error = "The path \"" + text + "\" cannot stand in a desktop file: it must be absolute, on one line.";
    return false;
}

bool WriteInstalled(const fs::path& file, const std::string& text, std::string* error)
{
    std::error_code made;
    fs::create_directories(file.parent_path(), made);
    // The error code is tested, not the return value: create_directories returns false without an
    // error when the folder is already there.
    if (made) {
        if (error != nullptr)
            *error = "Cannot create the folder \"" + file.parent_path().string() + "\": " + made.message() + ".";
        return false;
    }
    std::string cause;
    if (rux::files::WriteFileAtomically(file, text, &cause))
        return true;
    if (error != nullptr)
        *error = "Cannot write \"" + file.string() + "\": " + cause;
    return false;
}

bool RemoveInstalled(const fs::path& file, std::string* error)
{
    std::error_code removed;
    fs::remove(file, removed);
    // Removing a file that does not exist sets no error, so a repeated removal succeeds.
    if (!removed)
        return true;
    if (error != nullptr)
        *error = "Cannot remove \"" + file.string() + "\": " + removed.message() + ".";
    return false;
}

// Runs a tool of the desktop on a folder, if the tool is installed; false when it ran and failed.
bool RunDesktopTool(const char* tool, const fs::path& folder)
{
    std::string program = tool;
    const std::string where = folder.string();
    // The spawn call wants a null-terminated array of non-const pointers; program and where own
    // the characters and outlive the call.
    char* arguments[] = {program.data(), const_cast<char*>(where.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool's standard output is dropped, while its standard error still reaches that of this
    // process.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno;
    // ENOENT stands for a tool that is not installed, which counts as success.
    if (spawned == ENOENT)
        return true;
    if (spawned != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait before the child ends; waiting again collects its status and
    // leaves no zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal has no exit code, so it counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

DesktopFilePaths UserDesktopFilePaths()
{
    const fs::path data = UserFolders::LocalApplicationData();
    // The braces fill the struct by position, so this order must follow the members of
    // DesktopFilePaths: MIME package, thumbnailer, desktop entry, icon.
    return {data / "mime" / "packages" / "ruxgantt.xml", data / "thumbnailers" / "ruxgantt.thumbnailer",
            data / "applications" / "ruxgantt.desktop", data / "icons" / "hicolor" / "32x32" / "apps" / "ruxgantt.png"};
}

std::string QuoteExecArgument(const std::string& argument)
{
    std::string quoted;
    // An empty argument needs quotes to remain an argument at all.
    const bool needsQuotes = argument.empty() || argument.find_first_of(kReservedInExec) != std::string::npos;
    if (needsQuotes)
        quoted += '"';
    for (char c : argument) {
        // Backslashes go in only between quotes: a$b becomes "a\$b". The percent sign below is
        // doubled with or without quotes, so 100% becomes 100%%.
        if (needsQuotes && kEscapedInQuotes.find(c) != std::string_view::npos)
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // a literal percent sign, not a field code
        quoted += c;
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

std::string MimePackageText()
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kPackageMimeType +
           "\">\n"
           "    <comment>RuxGantt project</comment>\n"
           "    <sub-class-of type=\"application/zip\"/>\n"
           "    <glob pattern=\"*.rux3\"/>\n"
           "    <glob pattern=\"*.rux2\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string ThumbnailerEntryText(const fs::path& command)
{
    // TryExec holds a bare path, so it gets string escaping alone. Exec is quoted first and
    // escaped second, since a reader undoes the two layers in the opposite order. The field codes
    // are appended after quoting, which would otherwise double their percent signs.
    return "[Thumbnailer Entry]\n"
           "TryExec=" +
           EntryString(command.string()) + "\nExec=" + EntryString(QuoteExecArgument(command.string())) +
           " -s %s %i %o\nMimeType=" + kPackageMimeType + ";\n";
}

std::string DesktopEntryText(const fs::path& program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=RuxGantt\n"
           "GenericName=Project planner\n"
           "Comment=Plan projects on a Gantt chart\n"
           "TryExec=" +
           EntryString(program.string()) + "\nExec=" + EntryString(QuoteExecArgument(program.string())) +
           " %f\n"
           "Icon=ruxgantt\n"
           "Terminal=false\n"
           "Categories=Office;ProjectManagement;\n"
           "MimeType=" +
           kPackageMimeType + ";\n";
}

bool InstallThumbnailer(const fs::path& command, std::string* error)
{
    if (!UsablePath(command, error))
        return false;
    const DesktopFilePaths paths = UserDesktopFilePaths();
    // The second file is tried only when the first was written; a failure there leaves the MIME
    // package in place and skips the database update.
    if (!WriteInstalled(paths.mimePackage, MimePackageText(), error) ||
        !WriteInstalled(paths.thumbnailer, ThumbnailerEntryText(command), error))
        return false;
    UpdateUserMimeDatabase();
    return true;
}

bool RemoveThumbnailer(std::string* error)
{
    const DesktopFilePaths paths = UserDesktopFilePaths();
    // If the first removal fails, the second is not tried, and error tells of the first. The
    // update still runs, as one file may be gone already.
    const bool removed = RemoveInstalled(paths.thumbnailer, error) && RemoveInstalled(paths.mimePackage, error);
    UpdateUserMimeDatabase();
    return removed;
}

bool InstallDesktopEntry(const fs::path& program, const std::string& iconPng, std::string* error)
{
    if (!UsablePath(program, error))
        return false;
    const DesktopFilePaths paths = UserDesktopFilePaths();
    // The icon goes first, so a failure to write it leaves the desktop entry untouched.
    if (!iconPng.empty() && !WriteInstalled(paths.icon, iconPng, error))
        return false;
    if (!WriteInstalled(paths.desktopEntry, DesktopEntryText(program), error))
        return false;
    UpdateUserDesktopDatabase();
    return true;
}

bool RemoveDesktopEntry(std::string* error)
{
    const DesktopFilePaths paths = UserDesktopFilePaths();
    const bool removed = RemoveInstalled(paths.desktopEntry, error) && RemoveInstalled(paths.icon, error);
    UpdateUserDesktopDatabase();
    return removed;
}

bool UpdateUserMimeDatabase()
{
    // Two levels up from mime/packages/ruxgantt.xml is the mime folder, which the tool expects as
    // its argument; it finds the packages folder below it by itself.
    return RunDesktopTool("update-mime-database", UserDesktopFilePaths().mimePackage.parent_path().parent_path());
}

bool UpdateUserDesktopDatabase()
{
    return RunDesktopTool("update-desktop-database", UserDesktopFilePaths().desktopEntry.parent_path());
}

} // namespace rux::common
