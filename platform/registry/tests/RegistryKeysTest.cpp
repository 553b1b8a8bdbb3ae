// Keys: creating and opening, enumeration, deletion, handles that outlive
// their key or were closed, and access rights.

#include "platform/registry/tests/RegistryTestSupport.h"

#include <sys/stat.h>
#include <vector>

namespace rux::registry::tests {
namespace {

using RegistryKeysTest = RegistryTest;

// Collects names by asking for index 0, 1, 2 and so on until a call fails. An end other than
// ERROR_NO_MORE_ITEMS fails the test, but the names found so far are still returned.
std::vector<std::wstring> SubKeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // The count goes in as the buffer size and comes back as the name's length, so it must be
        // reset for each call or a short name would shrink the room for the next one.
        DWORD chars = 256;
        const LONG status = RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            return names;
        }
        // The returned count leaves out the terminator, so it is the length of the name itself.
        names.emplace_back(name, chars);
    }
}

TEST_F(RegistryKeysTest, CreateMakesIntermediateKeysAndReportsDisposition)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Rux20\\Settings", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The same path in another case must open the key made above instead of adding a second one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\rux20\\settings", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Rux20"));

    // The first spelling is kept.
    HKEY software = CreateKey(HKEY_CURRENT_USER, L"software");
    // The list holds one entry, spelled as in the first create call and not as in the second.
    EXPECT_EQ(SubKeyNames(software), std::vector<std::wstring>{L"Rux20"});
    RegCloseKey(software);
}

TEST_F(RegistryKeysTest, OpenReportsMissingKeysAndBadArguments)
{
    // Starts as a non-null value so that the check below can tell that a failed open sets the
    // result to null.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // A key name may have at most 255 characters, so this one is too long by one.
    const std::wstring longName(256, L'k');
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryKeysTest, ClosedAndUnknownHandlesAreRefused)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Test");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle is good for one close. The second attempt is reported as an error, and so is a
    // write through the closed handle.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, L"Value", 1), ERROR_INVALID_HANDLE);
    HKEY unknown = reinterpret_cast<HKEY>(0x1234);
    HKEY result = nullptr;
    EXPECT_EQ(RegOpenKeyExW(unknown, L"x", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
    // Closing a predefined key reports success but has no effect, as the lookup through it
    // afterwards shows.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Test")) << "predefined keys stay usable";
}

TEST_F(RegistryKeysTest, EnumerationIsSortedAndEndsWithNoMoreItems)
{
    HKEY root = CreateKey(HKEY_CURRENT_USER, L"Software\\Enum");
    // Created out of order and in mixed case. Sorting by character code would put Delta before
    // beta, so the expected list holds only if the order ignores case.
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma", L"Delta-with-a-long-name"})
        RegCloseKey(CreateKey(root, name));
    EXPECT_EQ(SubKeyNames(root), (std::vector<std::wstring>{L"Alpha", L"beta", L"Delta-with-a-long-name", L"gamma"}));

    wchar_t name[8];
    DWORD chars = 8;
    // Index 2 is Delta-with-a-long-name, whose 22 characters do not fit in a buffer of 8.
    EXPECT_EQ(RegEnumKeyExW(root, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Alpha needs exactly 6 characters with its terminator. On success the count comes back as 5,
    // without it.
    chars = 6;
    EXPECT_EQ(RegEnumKeyExW(root, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(chars, 5u);
    chars = 5;
    EXPECT_EQ(RegEnumKeyExW(root, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA)
        << "the terminator needs room too";

    ASSERT_EQ(SetString(root, L"Name", L"text"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(root, L"LongerName", 1), ERROR_SUCCESS);
    // The longest value name is LongerName with 10 characters. The largest data is "text" with its
    // terminator, 5 characters, which is more than the 4 bytes of the number.
    DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, largestData = 0;
    ASSERT_EQ(RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                               &largestData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 4u);
    EXPECT_EQ(longestKey, 22u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(longestName, 10u);
    EXPECT_EQ(largestData, 5 * sizeof(wchar_t));

    wchar_t valueName[16];
    DWORD nameChars = 16;
    DWORD type = 0;
    // Two bytes cannot hold the data of Name, so the call reports the size needed while still
    // delivering the value's name. Name is at index 1 because LongerName sorts before it.
    BYTE data[2];
    DWORD dataBytes = sizeof data;
    EXPECT_EQ(RegEnumValueW(root, 1, valueName, &nameChars, nullptr, &type, data, &dataBytes), ERROR_MORE_DATA);
    EXPECT_EQ(dataBytes, 5 * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(valueName), L"Name");
    // The previous call replaced the count with the length of the name, so the full buffer size is
    // set again.
    nameChars = 16;
    EXPECT_EQ(RegEnumValueW(root, 2, valueName, &nameChars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(root);
}

TEST_F(RegistryKeysTest, DeleteKeyRefusesSubKeysAndDeleteTreeRemovesThem)
{
    HKEY root = CreateKey(HKEY_CURRENT_USER, L"Software\\Tree");
    RegCloseKey(CreateKey(root, L"A\\B\\C"));
    ASSERT_EQ(SetDword(root, L"Kept", 1), ERROR_SUCCESS);

    // A still contains B, and the plain delete call refuses a key that has subkeys.
    EXPECT_EQ(RegDeleteKeyW(root, L"A"), ERROR_ACCESS_DENIED);
    // Only the last key of the path is deleted; A and B stay. The path is matched without regard
    // to case.
    EXPECT_EQ(RegDeleteKeyW(root, L"a\\b\\c"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(root, L"A\\B\\C"));
    EXPECT_EQ(RegDeleteKeyW(root, L"A\\B\\C"), ERROR_FILE_NOT_FOUND);
    // An empty name does not stand for the key behind the handle, so a key cannot delete itself
    // this way.
    EXPECT_EQ(RegDeleteKeyW(root, L""), ERROR_INVALID_PARAMETER);

    RegCloseKey(CreateKey(root, L"A\\B\\C"));
    EXPECT_EQ(RegDeleteTreeW(root, L"A"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(root, L"A"));
    // Once the tree is gone, deleting it again reports a missing key, not success.
    EXPECT_EQ(RegDeleteTreeW(root, L"A"), ERROR_FILE_NOT_FOUND);

    // Without a subkey the tree call empties the key itself.
    RegCloseKey(CreateKey(root, L"X\\Y"));
    EXPECT_EQ(RegDeleteTreeW(root, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeyNames(root).empty());
    // The value is gone along with the subkeys, while the key itself and the open handle remain
    // usable.
    EXPECT_EQ(RegQueryValueExW(root, L"Kept", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Tree"));
    RegCloseKey(root);
}

TEST_F(RegistryKeysTest, HandlesOfDeletedKeysReportKeyDeleted)
{
    HKEY parent = CreateKey(HKEY_CURRENT_USER, L"Software\\Gone");
    HKEY child = CreateKey(parent, L"Child");
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Gone"), ERROR_SUCCESS);

    // The deletion reaches the named key and the key below it, so the handles of both must report
    // it.
    for (HKEY key : {parent, child}) {
        HKEY result = nullptr;
        DWORD bytes = 0;
        wchar_t name[8];
        DWORD chars = 8;
        EXPECT_EQ(RegQueryValueExW(key, L"x", nullptr, nullptr, nullptr, &bytes), ERROR_KEY_DELETED);
        EXPECT_EQ(SetDword(key, L"x", 1), ERROR_KEY_DELETED);
        // For the parent handle this names a subkey that did exist. The answer is still that the
        // key was deleted, not that the subkey was not found.
        EXPECT_EQ(RegOpenKeyExW(key, L"Child", 0, KEY_READ, &result), ERROR_KEY_DELETED);
        EXPECT_EQ(RegCreateKeyExW(key, L"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
                  ERROR_KEY_DELETED);
        EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
        // Closing is the one call in this loop that succeeds, so a handle still has to be released
        // after its key has gone.
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    // A key of the same name made again is a different key.
    HKEY again = CreateKey(HKEY_CURRENT_USER, L"Software\\Gone");
    // The old Child must not reappear under the new key.
    EXPECT_EQ(SubKeyNames(again), std::vector<std::wstring>{});
    RegCloseKey(again);
}

TEST_F(RegistryKeysTest, HandlesKeepTheAccessTheyWereOpenedWith)
{
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Access"));
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Access", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(readOnly, L"x", 1), ERROR_ACCESS_DENIED);
    // The value x does not exist at this point. The refusal shows that the access right is checked
    // before the value is looked up.
    EXPECT_EQ(RegDeleteValueW(readOnly, L"x"), ERROR_ACCESS_DENIED);
    HKEY result = nullptr;
    EXPECT_EQ(RegCreateKeyExW(readOnly, L"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    HKEY writeOnly = nullptr;
    // KEY_SET_VALUE does not include the right to read, so the query below is refused although the
    // value was just written through the same handle.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Access", 0, KEY_SET_VALUE, &writeOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(writeOnly, L"x", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(writeOnly, L"x", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(writeOnly);
}

TEST_F(RegistryKeysTest, AHiveFileWithoutWritePermissionIsReadOnly)
{
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Locked");
    ASSERT_EQ(SetDword(key, L"Value", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string before = ReadFile("machine.reg");
    // With mode 0444 nobody has write permission on the file that holds HKEY_LOCAL_MACHINE.
    ASSERT_EQ(::chmod(FilePath("machine.reg").c_str(), 0444), 0);

    HKEY opened = nullptr;
    // Asking for write access already fails at the open call, not at the first write. The same key
    // opens when only KEY_READ is asked for.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Locked", 0, KEY_READ | KEY_SET_VALUE, &opened),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Locked", 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
    // A predefined handle is not opened first, so here the refusal has to come from the write
    // itself.
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, L"Root", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadFile("machine.reg"), before);
    // The refused key must be absent from what this process reads as well as from the file.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\New"));
}

} // namespace
} // namespace rux::registry::tests
