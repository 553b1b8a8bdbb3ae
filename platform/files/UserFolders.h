#pragma once
// The per-user folders the program keeps its files in, after the XDG base
// directory rules: local application data in $XDG_DATA_HOME (~/.local/share),
// application settings in $XDG_CONFIG_HOME (~/.config), state such as the
// trace log in $XDG_STATE_HOME (~/.local/state), temporary files in $TMPDIR (/tmp).
// Relative values of the variables are ignored, as the rules say. Paths are
// the file system's bytes.

#include <string>
#include <string_view>

class UserFolders {
public:
    static std::string LocalApplicationData();
    static std::string ApplicationData();
    static std::string State();
    static std::string Pictures();
    static std::string Documents();
    static std::string Temporary();

    // Creates the folder with its parents; true when it exists afterwards.
    static bool CreateFolderPath(const std::string& path);
    static bool IsFolder(const std::string& path);

private:
    static std::string XdgFolder(const char* variable, std::string_view fallbackBelowHome);
};
