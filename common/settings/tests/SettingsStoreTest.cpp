// The settings store: the user's key answers alone once it exists, the
// machine's key only while the user has none, and only DWORDs count as DWORDs.

#include "common/settings/SettingsStore.h"

#include "common/settings/tests/CommonTestSupport.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace rux::common::tests {
namespace {

using SettingsStoreTest = FreshFoldersTest;
using Arrange = std::function<void(const std::string& registryFolder)>;

const wchar_t* const Key = SettingsStore::SettingsKey;

// The machine's hive file has to exist already, so a value must be put there before this is
// called.
void MakeMachineHiveReadOnly(const std::string& registryFolder)
{
    ASSERT_EQ(::chmod((registryFolder + "/machine.reg").c_str(), 0444), 0);
}

// found and destination are checked separately because a read can report FALSE and still have
// written to the destination.
struct DwordCase {
    const char* what;
    Arrange arrange;
    BOOL found;
    DWORD destination;
};

// Values are stored as "V" and read as "v", so each row that finds one also shows that names match
// regardless of case.
TEST_F(SettingsStoreTest, ReadSettingFollowsTheFallbackAndTypeRules)
{
    // A number that no row stores, so finding it afterwards means that the read left the
    // destination alone.
    constexpr DWORD untouched = 0xDEFA17;
    const DwordCase cases[] = {
        {"nothing anywhere", [](auto&) {}, FALSE, untouched},
        {"machine only", [](auto&) { PutValue(HKEY_LOCAL_MACHINE, Key, L"V", REG_DWORD, DwordBytes(7)); }, TRUE, 7},
        {"machine key refuses write access",
         [](auto& folder) {
             // The order matters: the value creates the hive file, which is then made read-only.
             // The 7 is still stored, yet the read is expected to find nothing.
             PutValue(HKEY_LOCAL_MACHINE, Key, L"V", REG_DWORD, DwordBytes(7));
             MakeMachineHiveReadOnly(folder);
         },
         FALSE, untouched},
        {"user key without the value hides the machine's",
         [](auto&) {
             // The user's key exists but holds only "Other". Its mere existence ends the search,
             // so the machine's 7 is not reached.
             PutValue(HKEY_LOCAL_MACHINE, Key, L"V", REG_DWORD, DwordBytes(7));
             PutValue(HKEY_CURRENT_USER, Key, L"Other", REG_DWORD, DwordBytes(1));
         },
         FALSE, untouched},
        {"user value wins",
         [](auto&) {
             PutValue(HKEY_LOCAL_MACHINE, Key, L"V", REG_DWORD, DwordBytes(7));
             PutValue(HKEY_CURRENT_USER, Key, L"V", REG_DWORD, DwordBytes(5));
         },
         TRUE, 5},
        {"DWORD stored as text", [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"V", REG_SZ, TextBytes(L"5")); }, FALSE,
         untouched},
        {"4-byte binary is copied but absent",
         [](auto&) {
             // These four bytes are the DWORD 9 in little-endian order. They fit the destination
             // and are copied there, but the type is not REG_DWORD, so the result is still FALSE.
             PutValue(HKEY_CURRENT_USER, Key, L"V", REG_BINARY, {9, 0, 0, 0});
         },
         FALSE, 9},
        {"longer binary",
         [](auto&) {
             // Five bytes do not fit a four-byte destination, so here nothing is copied, unlike in
             // the row before.
             PutValue(HKEY_CURRENT_USER, Key, L"V", REG_BINARY, {9, 0, 0, 0, 0});
         },
         FALSE, untouched},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp once for the whole test. Running the pair again
        // gives the row an empty registry, so that no value from an earlier row can answer for it.
        TearDown();
        SetUp();
        row.arrange(folder_ + "/registry");
        DWORD destination = untouched;
        EXPECT_EQ(SettingsStore::ReadSetting(L"v", destination), row.found);
        EXPECT_EQ(destination, row.destination);
    }
}

struct StringCase {
    const char* what;
    Arrange arrange;
    std::wstring expected;
};

// The string read has no success flag, so a missing value, a value of another type and a stored
// empty text all come back as an empty string.
TEST_F(SettingsStoreTest, ReadSettingStringGivesTextsOnly)
{
    const StringCase cases[] = {
        {"text", [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"S", REG_SZ, TextBytes(L"Deutsch")); }, L"Deutsch"},
        {"expandable text stays unexpanded",
         [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"S", REG_EXPAND_SZ, TextBytes(L"%HOME%\\x")); }, L"%HOME%\\x"},
        {"empty text", [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"S", REG_SZ, TextBytes(L"")); }, L""},
        {"text without terminator",
         [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"S", REG_SZ, TextBytes(L"abc", false)); }, L"abc"},
        {"text with a partial last character",
         [](auto&) {
             // Five bytes are one whole four-byte character and the first byte of a second. The
             // missing three bytes count as zero, so the lone 'b' still becomes a character and
             // the result is "ab".
             PutValue(HKEY_CURRENT_USER, Key, L"S", REG_SZ, {'a', 0, 0, 0, 'b'});
         },
         L"ab"},
        {"missing", [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"Other", REG_SZ, TextBytes(L"x")); }, L""},
        {"a DWORD", [](auto&) { PutValue(HKEY_CURRENT_USER, Key, L"S", REG_DWORD, DwordBytes(1)); }, L""},
        {"machine only", [](auto&) { PutValue(HKEY_LOCAL_MACHINE, Key, L"S", REG_SZ, TextBytes(L"Fran\u00e7ais")); },
         L"Fran\u00e7ais"},
        {"user key hides the machine's",
         [](auto&) {
             PutValue(HKEY_LOCAL_MACHINE, Key, L"S", REG_SZ, TextBytes(L"Fran\u00e7ais"));
             PutValue(HKEY_CURRENT_USER, Key, L"Other", REG_SZ, TextBytes(L"x"));
         },
         L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        row.arrange(folder_ + "/registry");
        EXPECT_EQ(SettingsStore::ReadSettingString(L"s"), row.expected);
    }
}

// The fallback is decided by key and not by name: before the write the machine's "Language" is
// visible, and after it neither machine value is, though neither name was written.
TEST_F(SettingsStoreTest, TheFirstWriteEndsTheMachineFallbackForEveryName)
{
    PutValue(HKEY_LOCAL_MACHINE, Key, L"Language", REG_SZ, TextBytes(L"Deutsch"));
    PutValue(HKEY_LOCAL_MACHINE, Key, L"WhatColors", REG_DWORD, DwordBytes(2));
    EXPECT_EQ(SettingsStore::ReadSettingString(L"Language"), L"Deutsch");

    // This creates the user's settings key, with a name that has nothing to do with the two
    // machine values.
    SettingsStore::WriteSetting(L"CriticalPath", 0xFFFFFFFF);

    EXPECT_EQ(SettingsStore::ReadSettingString(L"Language"), L"");
    // Differs from the machine's 2, so a 3 afterwards shows that the failed read changed nothing.
    DWORD colours = 3;
    EXPECT_FALSE(SettingsStore::ReadSetting(L"WhatColors", colours));
    EXPECT_EQ(colours, 3u);
    DWORD critical = 0;
    EXPECT_TRUE(SettingsStore::ReadSetting(L"CriticalPath", critical));
    EXPECT_EQ(critical, 0xFFFFFFFFu);
}

// The values are inspected through the registry calls, since reading them back through the store
// alone would not show a wrong type or size.
TEST_F(SettingsStoreTest, WritesStoreExactTypesAndSizesUnderTheGivenKey)
{
    SettingsStore::WriteString(L"Name", L"caf\u00e9", L"Software\\Other\\Key");
    SettingsStore::WriteDword(L"Number", 42, L"Software\\Other\\Key");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Other\\Key", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Four characters and the terminator, which is stored as part of the value.
    EXPECT_EQ(size, 5 * sizeof(wchar_t));
    ASSERT_EQ(RegQueryValueExW(key, L"Number", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
    EXPECT_EQ(SettingsStore::ReadString(L"Name", L"Software\\Other\\Key"), L"caf\u00e9");
    // Writing to the user's key must not bring a machine hive file into being.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/registry/machine.reg"));
}

// A caller puts its default in the variable first and can ignore the result: INT_MIN survives the
// failed read. The stored DWORD for -8 is 0xFFFFFFF8, which a signed destination gets back as -8.
TEST_F(SettingsStoreTest, SignedDestinationsKeepTheirDefaultAndReadNegativeValues)
{
    LONG left = INT_MIN;
    EXPECT_FALSE(SettingsStore::ReadSetting(L"MainWndLeft", left));
    EXPECT_EQ(left, INT_MIN);
    SettingsStore::WriteSetting(L"MainWndLeft", static_cast<DWORD>(-8));
    EXPECT_TRUE(SettingsStore::ReadSetting(L"MainWndLeft", left));
    EXPECT_EQ(left, -8);
}

// The writes give the caller no sign of failure, so the test can only read back: "Kept" is still 1
// and "New" does not exist. The first write must come before the chmod, because it creates the
// hive file.
TEST_F(SettingsStoreTest, AFailedWriteIsSilentAndChangesNothing)
{
    SettingsStore::WriteSetting(L"Kept", 1);
    ASSERT_EQ(::chmod((folder_ + "/registry/user.reg").c_str(), 0444), 0);
    SettingsStore::WriteSetting(L"Kept", 2);
    SettingsStore::WriteSettingString(L"New", L"x");
    DWORD kept = 0;
    EXPECT_TRUE(SettingsStore::ReadSetting(L"Kept", kept));
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(SettingsStore::ReadSettingString(L"New"), L"");
}

} // namespace
} // namespace rux::common::tests
