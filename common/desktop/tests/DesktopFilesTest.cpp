// The desktop files: Exec arguments quoted by the desktop entry rules, the three
// files written to and removed from the per-user data folder (the test's own),
// the MIME database built from our package, and the entry accepted by the
// desktop's validator where it is installed.

#include "common/desktop/DesktopFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace rux::common;

// A file that cannot be opened reads as empty text, with no failure of its own; the cache check
// after removal relies on this.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ToolInstalled(const char* tool)
{
    // The shell's own lookup answers through its exit status. The name goes into the command
    // unquoted, so pass plain tool names only.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DesktopFiles, ExecArgumentsAreQuotedWhereTheRulesAsk)
{
    // The rows cover a plain path, a space, the four characters escaped inside quotes, a percent
    // sign that is doubled without calling for quotes, and an apostrophe that calls for quotes but
    // no backslash.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/ruxthumbnailer", "/usr/bin/ruxthumbnailer"},
        {"/opt/my apps/RuxGantt", "\"/opt/my apps/RuxGantt\""},
        {"/opt/a$b`c\"d\\e", "\"/opt/a\\$b\\`c\\\"d\\\\e\""},
        {"/opt/100%/RuxGantt", "/opt/100%%/RuxGantt"},
        {"/opt/it's", "\"/opt/it's\""},
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(QuoteExecArgument(argument), quoted) << argument;
    // Backslashes of the quoted argument are doubled once more as the entry's string value.
    EXPECT_NE(
        ThumbnailerEntryText("/opt/a\\b/ruxthumbnailer").find("Exec=\"/opt/a\\\\\\\\b/ruxthumbnailer\" -s %s %i %o"),
        std::string::npos);
}

TEST(DesktopFiles, ThumbnailerAndMimePackageAreInstalledAndRemoved)
{
    const DesktopFilePaths paths = UserDesktopFilePaths();
    // Stops the test before it writes or deletes anything unless the paths lie below
    // XDG_DATA_HOME; the thumbnailer file sits two levels below it.
    ASSERT_EQ(paths.thumbnailer.parent_path().parent_path(), fs::path(std::getenv("XDG_DATA_HOME")));
    std::string error;
    ASSERT_TRUE(InstallThumbnailer("/opt/rux gantt/ruxthumbnailer", &error)) << error;
    const std::string entry = ReadText(paths.thumbnailer);
    // The space in the path shows the difference between the two keys: TryExec keeps the bare
    // path, Exec has it in quotes.
    EXPECT_EQ(entry, "[Thumbnailer Entry]\n"
                     "TryExec=/opt/rux gantt/ruxthumbnailer\n"
                     "Exec=\"/opt/rux gantt/ruxthumbnailer\" -s %s %i %o\n"
                     "MimeType=application/x-ruxgantt-package;\n");
    const std::string package = ReadText(paths.mimePackage);
    EXPECT_NE(package.find("<sub-class-of type=\"application/zip\"/>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.rux3\"/>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.rux2\"/>"), std::string::npos);
    const fs::path mime = paths.mimePackage.parent_path().parent_path();
    // update-mime-database writes one XML file per type, in a folder named after the media type;
    // our code never writes this one itself.
    const fs::path built = mime / "application" / "x-ruxgantt-package.xml";
    if (ToolInstalled("update-mime-database")) {
        // The database took our package: the type has its own file and the globs are known.
        EXPECT_TRUE(fs::exists(built));
        EXPECT_NE(ReadText(mime / "globs2").find("application/x-ruxgantt-package:*.rux3"), std::string::npos);
    }

    ASSERT_TRUE(RemoveThumbnailer(&error)) << error;
    EXPECT_FALSE(fs::exists(paths.thumbnailer));
    EXPECT_FALSE(fs::exists(paths.mimePackage));
    // Holds with or without the tool: either the update after the removal dropped the file, or it
    // was never built.
    EXPECT_FALSE(fs::exists(built));
    EXPECT_TRUE(RemoveThumbnailer(&error)) << "removing what is not there is no failure: " << error;
}

TEST(DesktopFiles, DesktopEntryIsInstalledValidAndRemoved)
{
    const DesktopFilePaths paths = UserDesktopFilePaths();
    std::string error;
    ASSERT_TRUE(InstallDesktopEntry("/opt/rux gantt/RuxGantt", "icon bytes", &error)) << error;
    const std::string entry = ReadText(paths.desktopEntry);
    // Each needle starts with a line break, so it matches from the start of a line: "\nExec="
    // cannot be found inside the TryExec line.
    for (const char* line : {"\nExec=\"/opt/rux gantt/RuxGantt\" %f\n", "\nMimeType=application/x-ruxgantt-package;\n",
                             "\nIcon=ruxgantt\n", "\nType=Application\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_EQ(ReadText(paths.icon), "icon bytes");
    if (ToolInstalled("desktop-file-validate")) {
        // The command passes through a shell, so single quotes keep a path with spaces in one
        // piece.
        const std::string command = "desktop-file-validate '" + paths.desktopEntry.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << entry;
    }
    // Written by update-desktop-database beside the entries, not by our code.
    const fs::path cache = paths.desktopEntry.parent_path() / "mimeinfo.cache";
    if (ToolInstalled("update-desktop-database")) {
        // The desktop learns which program opens the type.
        EXPECT_NE(ReadText(cache).find("application/x-ruxgantt-package=ruxgantt.desktop"), std::string::npos);
    }
    ASSERT_TRUE(RemoveDesktopEntry(&error)) << error;
    EXPECT_FALSE(fs::exists(paths.desktopEntry));
    EXPECT_FALSE(fs::exists(paths.icon));
    // Where the tool is not installed there may be no cache file; it then reads as empty and the
    // check still passes.
    EXPECT_EQ(ReadText(cache).find("ruxgantt"), std::string::npos);
}

TEST(DesktopFiles, PathsThatCannotStandInAnEntryAreRefused)
{
    // One path for each rule: the first is not absolute, the second breaks the line.
    for (const char* path : {"relative/ruxthumbnailer", "/opt/two\nlines"}) {
        std::string error;
        EXPECT_FALSE(InstallThumbnailer(path, &error)) << path;
        // Checked before the next call, which writes its own message into the same string.
        EXPECT_NE(error.find("must be absolute, on one line"), std::string::npos) << error;
        EXPECT_FALSE(InstallDesktopEntry(path, "", &error)) << path;
    }
    // The path is checked before any file is written, so a refusal leaves nothing behind. This
    // also counts on the install test having removed its own thumbnailer.
    EXPECT_FALSE(fs::exists(UserDesktopFilePaths().thumbnailer));
}

} // namespace
