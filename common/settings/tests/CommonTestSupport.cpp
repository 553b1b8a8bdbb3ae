/*
 * Gives each test a temporary folder of its own and points the registry and state folders into it
 * through environment variables, then deletes it afterwards. The helpers store registry values as
 * raw bytes with a type chosen by the test, so that mismatched types and odd sizes can be set up.
 */
#include "common/settings/tests/CommonTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace rux::common::tests {

void FreshFoldersTest::SetUp()
{
    // mkdtemp replaces the X's in this string with the name it created, so folder_ is copied only
    // after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-common-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ::setenv("RUX_REGISTRY_DIR", (folder_ + "/registry").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (folder_ + "/state").c_str(), 1);
}

void FreshFoldersTest::TearDown()
{
    std::filesystem::remove_all(folder_);
}

void PutValue(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(opened, name, 0, type, data.data(), DWORD(data.size())), ERROR_SUCCESS);
    RegCloseKey(opened);
}

std::vector<BYTE> DwordBytes(DWORD value)
{
    std::vector<BYTE> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

std::vector<BYTE> TextBytes(const std::wstring& text, bool terminated)
{
    // Sizes are in bytes: with four-byte characters "5" takes 8 bytes with its terminator and 4
    // without.
    std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace rux::common::tests
