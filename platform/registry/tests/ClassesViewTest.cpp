// HKEY_CLASSES_ROOT: the user's and the machine's classes seen as one tree.

#include "platform/registry/tests/RegistryTestSupport.h"

#include <vector>

namespace rux::registry::tests {
namespace {

// Lays out three cases before each test: {A} only in the machine's hive, {B} only in the user's,
// and one class in both, spelled with different case.
class ClassesViewTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        HKEY key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID\\{A}\\InprocServer32");
        SetString(key, nullptr, L"/machine/a.so");
        RegCloseKey(key);
        key = CreateKey(HKEY_CURRENT_USER, L"Software\\Classes\\CLSID\\{B}\\InprocServer32");
        SetString(key, nullptr, L"/user/b.so");
        RegCloseKey(key);
        key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Shared.Class");
        SetString(key, L"Both", L"machine");
        SetString(key, L"MachineOnly", L"machine");
        RegCloseKey(key);
        // The lower-case spelling has to meet the machine's Shared.Class as the same key.
        key = CreateKey(HKEY_CURRENT_USER, L"Software\\Classes\\shared.class");
        SetString(key, L"Both", L"user");
        RegCloseKey(key);
    }

    // Turns a failed open into text, so that one EXPECT_EQ covers both opening and reading.
    static std::wstring ReadDefault(const wchar_t* path)
    {
        HKEY key = nullptr;
        const LONG status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key);
        if (status != ERROR_SUCCESS)
            return L"<error " + std::to_wstring(status) + L">";
        std::wstring text = QueryString(key, nullptr);
        RegCloseKey(key);
        return text;
    }
};

TEST_F(ClassesViewTest, ReadsFindKeysOfEitherHiveThroughEveryLevel)
{
    EXPECT_EQ(ReadDefault(L"CLSID\\{A}\\InprocServer32"), L"/machine/a.so");
    EXPECT_EQ(ReadDefault(L"CLSID\\{B}\\InprocServer32"), L"/user/b.so");

    // A handle on the shared level still reaches the machine's keys below it.
    HKEY clsid = nullptr;
    // CLSID is in both hives, and the lower-case name has to find it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"clsid", 0, KEY_READ, &clsid), ERROR_SUCCESS);
    HKEY inproc = nullptr;
    // {A} is missing from the user's CLSID, so this open would fail if the handle were tied to the
    // user's key alone.
    ASSERT_EQ(RegOpenKeyExW(clsid, L"{A}\\InprocServer32", 0, KEY_READ, &inproc), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(inproc, nullptr), L"/machine/a.so");
    RegCloseKey(inproc);

    std::vector<std::wstring> names;
    wchar_t name[64];
    for (DWORD index = 0;; ++index) {
        // The call replaces chars with the length of the name, so it starts again at the buffer's
        // size each time.
        DWORD chars = 64;
        if (RegEnumKeyExW(clsid, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name);
    }
    // One key from each hive, in sorted order.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"{A}", L"{B}"}));
    RegCloseKey(clsid);
    // ERROR_FILE_NOT_FOUND is 2.
    EXPECT_EQ(ReadDefault(L"CLSID\\{C}"), L"<error 2>");
}

TEST_F(ClassesViewTest, TheUsersKeyHidesTheMachinesValues)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Shared.Class", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"Both"), L"user");
    // The machine's key has this value, but a key's values come from one hive and are not mixed.
    EXPECT_EQ(RegQueryValueExW(key, L"MachineOnly", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\Shared.Class"), ERROR_SUCCESS);
    // The key itself opens, as the ASSERT after it shows, so the 2 comes from reading the missing
    // default value.
    EXPECT_EQ(ReadDefault(L"Shared.Class"), L"<error 2>") << "the machine's key has no default value";
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Shared.Class", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, L"Both"), L"machine");
    RegCloseKey(key);
}

TEST_F(ClassesViewTest, WritesAndCreationGoToTheMachinesClasses)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Neither level exists yet, so Rux.NewClass is created on the way to CLSID.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Rux.NewClass\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetString(key, nullptr, L"{N}"), ERROR_SUCCESS);
    RegCloseKey(key);
    // Writes the default value of the named subkey, without the test opening a handle on it.
    ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, L"Rux.NewClass", REG_SZ, L"New class", 0), ERROR_SUCCESS);

    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Rux.NewClass\\CLSID"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Classes\\Rux.NewClass"));
    EXPECT_EQ(ReadDefault(L"Rux.NewClass\\CLSID"), L"{N}");
    EXPECT_EQ(ReadDefault(L"Rux.NewClass"), L"New class");

    // Enumeration sees the new key at once.
    HKEY root = nullptr;
    // Opened once and kept across the deletion below, so the second count shows that the handle's
    // merged names follow the change.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Shared.Class is in both hives under two spellings and counts once.
    EXPECT_EQ(count, 3u) << "CLSID, Rux.NewClass and Shared.Class";

    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Rux.NewClass"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Rux.NewClass"));
    ASSERT_EQ(RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    RegCloseKey(root);
}

// The view handle holds a path, not a node. {A} exists only in the machine's hive, so one deletion
// through the view is enough to leave that path without a key.
TEST_F(ClassesViewTest, AViewHandleReportsKeyDeletedWhenNeitherHiveHasTheKey)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{A}", 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CLSID\\{A}"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

} // namespace
} // namespace rux::registry::tests
