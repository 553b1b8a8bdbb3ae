#pragma once
// The files that give the documents their place on the desktop, per user under
// $XDG_DATA_HOME: a MIME package giving packages (".rux3", ".rux2") a type of
// their own below zip archives, the thumbnailer entry that draws their chart
// pictures in file managers, and the program's desktop entry that opens them.
// Installing replaces each file whole; removing takes away only our files.

#include <filesystem>
#include <string>

namespace rux::common {

// The MIME type of document packages.
inline constexpr char kPackageMimeType[] = "application/x-ruxgantt-package";

struct DesktopFilePaths {
    std::filesystem::path mimePackage;  // mime/packages/ruxgantt.xml
    std::filesystem::path thumbnailer;  // thumbnailers/ruxgantt.thumbnailer
    std::filesystem::path desktopEntry; // applications/ruxgantt.desktop
    std::filesystem::path icon;         // icons/hicolor/32x32/apps/ruxgantt.png
};
// The paths below the per-user data folder ($XDG_DATA_HOME, else ~/.local/share).
DesktopFilePaths UserDesktopFilePaths();

// One argument of an Exec line, quoted where the desktop entry rules ask for it.
std::string QuoteExecArgument(const std::string& argument);

std::string MimePackageText();
// The thumbnailer entry for the command at an absolute path.
std::string ThumbnailerEntryText(const std::filesystem::path& command);
// The desktop entry for the program at an absolute path, with the icon's name.
std::string DesktopEntryText(const std::filesystem::path& program);

// Writes the MIME package and the thumbnailer entry, then brings the user's MIME
// database up to date; false, with the cause in *error, when a file cannot be written.
bool InstallThumbnailer(const std::filesystem::path& command, std::string* error);
// Removes both files and brings the MIME database up to date; false when one stays.
bool RemoveThumbnailer(std::string* error);
// Writes the desktop entry, and the icon when its PNG bytes are given (empty: none),
// then brings the user's desktop database up to date.
bool InstallDesktopEntry(const std::filesystem::path& program, const std::string& iconPng, std::string* error);
bool RemoveDesktopEntry(std::string* error);

// Run update-mime-database on the user's MIME folder and update-desktop-database
// on the user's applications folder (which tells the desktop which program opens
// a type), if the tools are installed: a missing tool is no failure, the database
// is then not kept here. False when the tool ran and failed.
bool UpdateUserMimeDatabase();
bool UpdateUserDesktopDatabase();

} // namespace rux::common
