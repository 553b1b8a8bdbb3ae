// Registering the test library writes the library and interface keys;
// unregistering takes away what is still its own.

#include "platform/dispatch/TypeLibraryRegistration.h"
#include "interfaces/TestLibrary/TestLibrary.h"
#include "interfaces/TestLibrary/TestLibraryDispatch.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class TypeLibraryRegistrationTest : public ::testing::Test {
protected:
    // Gives each test a registry folder of its own, so that keys from one run cannot affect
    // another.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/typelib-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The old value is copied into a string, because the pointer from getenv may become
        // invalid once setenv changes the variable.
        if (const char* old = std::getenv("RUX_REGISTRY_DIR"))
            previous = old;
        setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was unset before is removed again and not left empty, since the two
        // states differ for getenv.
        if (previous)
            setenv("RUX_REGISTRY_DIR", previous->c_str(), 1);
        else
            unsetenv("RUX_REGISTRY_DIR");
        std::filesystem::remove_all(folder);
    }

    // Returns the string value under HKEY_CLASSES_ROOT, or nullopt if the key or value is missing,
    // is not REG_SZ or does not fit. A null name reads the default value of the key.
    static std::optional<std::wstring> Read(const std::wstring& path, const wchar_t* name = nullptr)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        wchar_t text[512] = {};
        // One character is held back from the size. The buffer starts zeroed, so text stored
        // without a terminator still ends properly; up to 511 characters fit.
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG error = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
        RegCloseKey(key);
        if (error != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        return std::wstring(text);
    }
    // A missing key counts as zero, so a result of 0 does not tell an absent key from an empty
    // one.
    static DWORD SubkeyCount(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0;
        DWORD count = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
        return count;
    }
    // Sets the default value of the key and creates the key if needed. A failed assertion here
    // returns from this helper only, although it still marks the test as failed.
    static void Write(const std::wstring& path, const std::wstring& text)
    {
        ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, text.c_str(),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    std::string folder;
    std::optional<std::string> previous;
    const std::wstring libid = GuidToString(LIBID_TestLibrary);
    const std::wstring module = L"/opt/rux/bin/TestServer";
};

std::wstring InterfaceKey(REFIID iid)
{
    return L"Interface\\" + GuidToString(iid);
}

TEST_F(TypeLibraryRegistrationTest, RegisterWritesTheKeysAndUnregisterLeavesNone)
{
    ASSERT_EQ(RegisterTypeLibrary(TestLibraryTypeLibrary(), module), S_OK);

    const std::wstring version = L"TypeLib\\" + libid + L"\\1.2";
    // A text of nullopt states that the value must be absent, which lets one loop check both what
    // is written and what is left out.
    struct Expected {
        std::wstring path;
        const wchar_t* name;
        std::optional<std::wstring> text;
    };
    // The help folder is the module path without its last part. The proxy class differs by kind of
    // interface: IShape gets the one that marshals from the type library, the event interface the
    // one for plain IDispatch.
    const Expected keys[] = {
        {version, nullptr, L"TestLibrary 1.2 Type Library"},
        {version + L"\\0\\linux", nullptr, module},
        {version + L"\\FLAGS", nullptr, L"0"},
        {version + L"\\HELPDIR", nullptr, L"/opt/rux/bin"},
        {InterfaceKey(IID_IShape), nullptr, L"IShape"},
        {InterfaceKey(IID_IShape) + L"\\ProxyStubClsid32", nullptr, L"{00020424-0000-0000-C000-000000000046}"},
        {InterfaceKey(IID_IShape) + L"\\TypeLib", nullptr, libid},
        {InterfaceKey(IID_IShape) + L"\\TypeLib", L"Version", L"1.2"},
        {InterfaceKey(IID__IShapeEvents) + L"\\ProxyStubClsid32", nullptr, L"{00020420-0000-0000-C000-000000000046}"},
        // Not automation interfaces, or not in the library.
        {InterfaceKey(IID_ILegacy), nullptr, std::nullopt},
        {InterfaceKey(IID_IRawBuffer), nullptr, std::nullopt},
        {InterfaceKey(IID_IShapePrintSettings), nullptr, std::nullopt},
    };
    for (const Expected& key : keys) {
        // Names the key in a failure message, as the loop runs the same check for each row.
        // Narrowing character by character works because these paths are plain ASCII.
        SCOPED_TRACE(std::string(key.path.begin(), key.path.end()));
        EXPECT_EQ(Read(key.path, key.name), key.text);
    }

    ASSERT_EQ(UnregisterTypeLibrary(TestLibraryTypeLibrary()), S_OK);
    // Counting across the whole parent key works because the test began with an empty registry, so
    // any subkey found would be a leftover of the registration.
    EXPECT_EQ(SubkeyCount(L"TypeLib"), 0u);
    EXPECT_EQ(SubkeyCount(L"Interface"), 0u);
    // Again, with nothing left to remove.
    EXPECT_EQ(UnregisterTypeLibrary(TestLibraryTypeLibrary()), S_OK);
}

TEST_F(TypeLibraryRegistrationTest, UnregisterKeepsWhatOthersOwn)
{
    ASSERT_EQ(RegisterTypeLibrary(TestLibraryTypeLibrary(), module), S_OK);
    // Another library took over an interface, and another version of the library is registered.
    const std::wstring other = L"{A70FC47F-9CA8-41AA-BF3A-763782DD5CB9}";
    // The TypeLib subkey names the library that an interface belongs to. Replacing it makes
    // IShapes foreign, so unregistering has to leave that key alone.
    Write(InterfaceKey(IID_IShapes) + L"\\TypeLib", other);
    // This version shares the library id with 1.2, so the id's key must survive while the 1.2 key
    // beneath it goes.
    Write(L"TypeLib\\" + libid + L"\\2.0", L"TestLibrary 2.0 Type Library");

    ASSERT_EQ(UnregisterTypeLibrary(TestLibraryTypeLibrary()), S_OK);
    EXPECT_EQ(Read(InterfaceKey(IID_IShapes) + L"\\TypeLib"), other);
    // IShape still names this library, so its key must go. This shows that the foreign interface
    // was spared individually and that removal was not skipped as a whole.
    EXPECT_EQ(Read(InterfaceKey(IID_IShape)), std::nullopt);
    EXPECT_EQ(Read(L"TypeLib\\" + libid + L"\\2.0"), L"TestLibrary 2.0 Type Library");
    EXPECT_EQ(Read(L"TypeLib\\" + libid + L"\\1.2"), std::nullopt);
}

} // namespace
