/*
 * Gives each registry test a temporary hive folder and wraps the registry calls that the tests
 * repeat. SetUp creates the folder, keeps its path in folder_ and points RUX_REGISTRY_DIR at it;
 * TearDown deletes it with its contents. The variable belongs to the whole process, so tests
 * sharing a process must run one after another. A forked child inherits it, which lets code run by
 * RunInChild work on the same hive files.
 */
#include "platform/registry/tests/RegistryTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace rux::registry::tests {

void RegistryTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-registry-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern must be writable and holds the
    // real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ::setenv("RUX_REGISTRY_DIR", folder_.c_str(), 1);
}

void RegistryTest::TearDown()
{
    std::filesystem::remove_all(folder_);
}

std::string RegistryTest::ReadFile(const char* name) const
{
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(FilePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RegistryTest::WriteFile(const char* name, const std::string& text) const
{
    std::ofstream(FilePath(name), std::ios::binary) << text;
}

HKEY CreateKey(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    // An EXPECT is used because an ASSERT cannot return from a function that has a result. After a
    // failure the caller still gets a handle value, and the test goes on.
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << "creating " << ::testing::PrintToString(std::wstring(path));
    return key;
}

LONG SetString(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The size is in bytes and includes the terminator: "abc" is stored as 4 characters.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(wchar_t)));
}

LONG SetDword(HKEY key, const wchar_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::wstring QueryString(HKEY key, const wchar_t* name)
{
    // The first call passes no buffer and only learns the size; the second fetches the data into a
    // string of that size.
    DWORD bytes = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &bytes);
    if (status != ERROR_SUCCESS)
        return L"<error " + std::to_wstring(status) + L">";
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (status != ERROR_SUCCESS)
        return L"<error " + std::to_wstring(status) + L">";
    // Removes the one terminator that SetString stores. Text stored without a terminator is
    // returned whole.
    if (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

bool KeyExists(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    // Any failure counts as absence, so a key that exists but may not be read also gives false.
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

int RunInChild(const std::function<int()>& body)
{
    // Output still in the buffers would be copied by the fork and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int code = body();
        // _exit does not flush the stdio buffers, so the child's output would be lost without
        // this.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 128 plus the signal number, for example 137 for signal 9.
    // An exit status keeps only 8 bits, so a result of 256 would read as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace rux::registry::tests
