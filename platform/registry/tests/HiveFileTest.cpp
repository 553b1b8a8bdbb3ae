// The hive files: what reaches the disk, changes made by other processes,
// writes interrupted before the rename, and damaged or newer files.

#include "platform/registry/tests/RegistryTestSupport.h"

#include "platform/registry/RegistryTesting.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace rux::registry::tests {
namespace {

using HiveFileTest = RegistryTest;

// Sorted because a directory iterator gives no fixed order.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(HiveFileTest, EveryChangeIsOnDiskAsReadableText)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Rux20\\Settings");
    ASSERT_EQ(SetString(key, L"Language", L"Deutsch"), ERROR_SUCCESS);
    // The top bit is set, so the text below shows that the number is written as eight hex digits
    // without a sign.
    ASSERT_EQ(SetDword(key, L"MainWndLeft", 0x80000000), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string text = ReadFile("user.reg");
    EXPECT_NE(text.find("[Software\\Rux20\\Settings]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Language\"=sz:\"Deutsch\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"MainWndLeft\"=dword:80000000\n"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(FilePath("machine.reg"))) << "an untouched hive writes no file";
}

// Both handles are opened before the child runs and used after it, so they have to follow changes
// that this process did not make.
TEST_F(HiveFileTest, ChangesOfAnotherProcessAreSeen)
{
    HKEY kept = CreateKey(HKEY_CURRENT_USER, L"Software\\Kept");
    HKEY doomed = CreateKey(HKEY_CURRENT_USER, L"Software\\Doomed");
    ASSERT_EQ(SetDword(kept, L"Value", 1), ERROR_SUCCESS);

    // Each step has its own exit code, so a failed assertion tells what went wrong: 1 the open, 2
    // a write, 3 the delete.
    const int child = RunInChild([] {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kept", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return 1;
        if (SetDword(key, L"Value", 2) != ERROR_SUCCESS || SetString(key, L"Added", L"by child") != ERROR_SUCCESS)
            return 2;
        return RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Doomed") == ERROR_SUCCESS ? 0 : 3;
    });
    ASSERT_EQ(child, 0);

    DWORD value = 0;
    DWORD bytes = sizeof value;
    ASSERT_EQ(RegQueryValueExW(kept, L"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(QueryString(kept, L"Added"), L"by child");
    // The handle is still open, but its key went with the child's delete, so the write is refused.
    EXPECT_EQ(SetDword(doomed, L"Value", 1), ERROR_KEY_DELETED);
    RegCloseKey(kept);
    RegCloseKey(doomed);
}

TEST_F(HiveFileTest, ConcurrentWritersOfTwoProcessesLoseNothing)
{
    // Made before the fork, so that both writers can open it.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Shared"));
    constexpr int writes = 25;
    // The prefix keeps the names apart, first0 to first24 and second0 to second24, so a value lost
    // to the other process lowers the count.
    const auto writer = [](const wchar_t* prefix) {
        return [prefix] {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Shared", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
                return 1;
            for (int i = 0; i < writes; ++i)
                if (SetDword(key, (prefix + std::to_wstring(i)).c_str(), DWORD(i)) != ERROR_SUCCESS)
                    return 2;
            return 0;
        };
    };
    // Empties the stdio buffers before the fork, or text waiting in them could be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t first = ::fork();
    // _exit ends the child without running exit handlers or the rest of the test program.
    if (first == 0)
        ::_exit(writer(L"first")());
    // Runs in the parent while the child may still be writing. The result is asserted only after
    // the wait, because a failed ASSERT returns from the test and would leave the child behind.
    const int second = writer(L"second")();
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_EQ(second, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Shared");
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, DWORD(2 * writes));
    RegCloseKey(key);
}

TEST_F(HiveFileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldHive)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
    ASSERT_EQ(SetDword(key, L"Value", 1), ERROR_SUCCESS);
    const std::string before = ReadFile("user.reg");

    RegistryInterruptWritesForTesting(true);
    EXPECT_EQ(SetDword(key, L"Value", 2), ERROR_CANTWRITE);
    HKEY created = nullptr;
    // A second failure, from another kind of change, so that two writes have been interrupted by
    // the count below.
    EXPECT_EQ(RegCreateKeyExW(key, L"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr), ERROR_CANTWRITE);
    RegistryInterruptWritesForTesting(false);

    EXPECT_EQ(ReadFile("user.reg"), before);
    // rfind from position 0 matches only at the start, which makes it a prefix test.
    const auto strayFiles = [this] {
        int count = 0;
        for (const auto& name : FilesIn(folder_))
            count += name.rfind("user.reg.tmp-", 0) == 0;
        return count;
    };
    // Two writes were interrupted but one file is left, since the second removed the first's.
    EXPECT_EQ(strayFiles(), 1) << "an interrupted write leaves its temporary, which the next write removes";

    // Memory went back to what the file holds, and the stray files change nothing.
    DWORD value = 0;
    DWORD bytes = sizeof value;
    ASSERT_EQ(RegQueryValueExW(key, L"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    // The key was added in memory before the write failed, so it has to be gone again.
    EXPECT_FALSE(KeyExists(key, L"New"));
    EXPECT_EQ(SetDword(key, L"Value", 3), ERROR_SUCCESS);
    EXPECT_EQ(strayFiles(), 0) << "a whole write removes what interrupted ones left";
    // A second process has to read the value too. If a call in it fails, number stays 0 and the
    // comparison with 3 fails.
    EXPECT_EQ(RunInChild([] {
                  HKEY reread = nullptr;
                  DWORD number = 0;
                  DWORD size = sizeof number;
                  RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Test", 0, KEY_READ, &reread);
                  RegQueryValueExW(reread, L"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
                  return int(number);
              }),
              3);
    RegCloseKey(key);
}

struct DamageCase {
    const char* what;
    std::string text;
};

TEST_F(HiveFileTest, ADamagedHiveIsReportedAndSetAside)
{
    // The texts after the first have a valid header and a single flaw each: the truncated one
    // lacks END, \q is no known escape, 0xff cannot occur in UTF-8, and g is no hex digit.
    const DamageCase cases[] = {
        {"not a hive", "garbage\n"},
        {"truncated", "RuxRegistryHive 1\n[Software]\n\"A\"=dword:00000001\n"},
        {"bad escape", "RuxRegistryHive 1\n[Software]\n\"A\\q\"=dword:00000001\nEND\n"},
        {"bad UTF-8", "RuxRegistryHive 1\n[Soft\xff]\nEND\n"},
        {"bad hex", "RuxRegistryHive 1\n[Software]\n\"A\"=hex:0g\nEND\n"},
        {"value before a key", "RuxRegistryHive 1\n\"A\"=dword:00000001\nEND\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // An empty folder for each case, so the single file found later can only come from this
        // one.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directory(folder_);
        WriteFile("user.reg", row.text);

        ::testing::internal::CaptureStderr();
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_BADDB);
        const std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("damaged hive"), std::string::npos) << report;

        const std::vector<std::string> files = FilesIn(folder_);
        // One file means that the damaged hive was moved aside, not copied, and that no empty one
        // was written in its place.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("user.reg.damaged-", 0), 0u) << files[0];
        EXPECT_EQ(ReadFile(files[0].c_str()), row.text) << "the damaged file is kept as it was";

        // From here on the hive starts empty and works.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software"));
        EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"Fresh", 1), ERROR_SUCCESS);
    }
}

TEST_F(HiveFileTest, AHiveOfANewerVersionIsLeftAlone)
{
    // A higher version number, with a line that would be damage in version 1, must not be taken
    // for a damaged hive.
    const std::string newer = "RuxRegistryHive 2\n[Software]\nsomething new\nEND\n";
    WriteFile("user.reg", newer);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"Value", 1), ERROR_BADDB);
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"Value", nullptr, nullptr, nullptr, nullptr), ERROR_BADDB);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("newer version"), std::string::npos);
    EXPECT_EQ(ReadFile("user.reg"), newer);
    // Still a single file under its old name, so neither a damaged copy nor a temporary is left.
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"user.reg"});
    // The machine's hive is a file of its own and still works.
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, L"Value", 1), ERROR_SUCCESS);
}

} // namespace
} // namespace rux::registry::tests
