// Shell folders: where the XDG variables point, and creating folder paths.

#include "platform/win/services/ShellFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Each test works in a temporary folder of its own, with HOME pointing below it, so the default
// locations land there and not in the user's real home.
class ShellFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it made over the six X characters, so the string must be
        // writable and holds the real path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-folders-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", (folder_ + "/home").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("HOME", home_.c_str(), 1);
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            ::unsetenv(variable);
        std::filesystem::remove_all(folder_);
    }

    // Widens one byte to one wide character, which is right for ASCII text only.
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    std::string folder_;
    std::string home_;
};

TEST_F(ShellFoldersTest, FoldersFollowTheXdgVariables)
{
    // Expected paths are relative to folder_. A value that starts with a slash gets folder_ put
    // before it: "/data" sets the variable to folder_ + "/data". "relative/ignored" is set as it
    // stands, and the default under HOME is expected in its place.
    const struct {
        int csidl;
        const char* variable;
        const char* value; // null: unset
        std::string expected;
    } cases[] = {
        {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", nullptr, "/home/.local/share"},
        {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "/data", "/data"},
        {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "relative/ignored", "/home/.local/share"},
        {CSIDL_APPDATA, "XDG_CONFIG_HOME", nullptr, "/home/.config"},
        {CSIDL_APPDATA, "XDG_CONFIG_HOME", "/config", "/config"},
        {CSIDL_COMMON_DOCUMENTS, "XDG_DOCUMENTS_DIR", nullptr, "/home/Documents"},
        {CSIDL_COMMON_DOCUMENTS, "XDG_DOCUMENTS_DIR", "/docs", "/docs"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.variable) + "=" + (row.value ? row.value : "(unset)"));
        if (row.value && row.value[0] == '/')
            ::setenv(row.variable, (folder_ + row.value).c_str(), 1);
        else if (row.value)
            ::setenv(row.variable, row.value, 1);
        else
            ::unsetenv(row.variable);
        wchar_t path[MAX_PATH];
        // This lookup must come before the creating one, because it counts on the folder not being
        // there yet.
        EXPECT_EQ(SHGetFolderPathW(nullptr, row.csidl, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL)
            << "missing and not asked to create";
        ASSERT_EQ(SHGetFolderPathW(nullptr, row.csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::wstring(path), Wide(folder_ + row.expected));
        EXPECT_TRUE(std::filesystem::is_directory(folder_ + row.expected));
        // Rows share folders: the first and third both expect /home/.local/share. Left in place,
        // it would make the third row's E_FAIL check fail.
        std::filesystem::remove_all(folder_ + row.expected);
    }
    wchar_t path[MAX_PATH];
    // An unknown folder number has an error of its own, apart from the E_FAIL of a missing folder.
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7777, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
}

TEST_F(ShellFoldersTest, CreateDirectoryMakesTheWholePath)
{
    const std::wstring nested = Wide(folder_ + "/a/b/c");
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, nested.c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/a/b/c"));
    // The same path again is reported as existing, so callers can tell a folder just made from one
    // found.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, nested.c_str(), nullptr), ERROR_ALREADY_EXISTS);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next calls.
    std::ofstream(folder_ + "/file") << "x";
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, Wide(folder_ + "/file").c_str(), nullptr), ERROR_FILE_EXISTS);
    // Here the plain file stands where a parent folder is needed, which gives another error than a
    // file at the end of the path.
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, Wide(folder_ + "/file/below").c_str(), nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"relative/path", nullptr), ERROR_BAD_PATHNAME);
}

} // namespace
