// The built module registered into the test's own registry: every key it
// writes, the Addins key made anew, and nothing left after unregistering.

#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace ClassesRootKeys;

// The test reads this key under HKEY_LOCAL_MACHINE, while kClassKey is relative to the classes
// root and goes through KeyExists and ReadText.
constexpr const wchar_t* kAddinKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\Taskscope.TaskscopeGrid";
constexpr const wchar_t* kClassKey = L"CLSID\\{06319D4C-BB6C-44AA-8747-7D8AD2298600}";

struct ModuleEntries {
    DllRegisterServerFunction registerServer = nullptr;
    DllUnregisterServerFunction unregisterServer = nullptr;
};

ModuleEntries LoadModule()
{
    // Without RUX_BINARY_DIR the module is looked for in the working directory.
    const std::filesystem::path binaries = std::getenv("RUX_BINARY_DIR") ? std::getenv("RUX_BINARY_DIR") : ".";
    // RTLD_NOW resolves the module's functions here, so a missing one fails the load and not some
    // later call. The handle is not closed, which keeps the returned pointers valid for the rest
    // of the test.
    void* module = dlopen((binaries / "Taskscope.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(module, nullptr) << dlerror();
    // EXPECT_NE only records the failure and goes on, so the null handle has to be caught before
    // it reaches dlsym. The empty result then stops the test at its own asserts.
    if (module == nullptr)
        return {};
    return {reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer")),
            reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"))};
}

bool MachineKeyExists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A value of the add-in's key as text, a DWORD in decimal; nothing when missing.
std::optional<std::wstring> AddinValue(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAddinKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    // The zeroed buffer ends text that was stored without a terminator, as long as there is room
    // left. A value larger than 512 bytes makes the query fail and so reads as missing.
    BYTE data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD)
        return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    return std::wstring(reinterpret_cast<const wchar_t*>(data));
}

// A null name stands for the key's default value. The key is an owned string because most table
// rows build it by joining a subkey to kClassKey.
struct ClassesRootValue {
    std::wstring key;
    const wchar_t* name;
    const wchar_t* text; // null: the key exists
};

const ClassesRootValue kClassesRoot[] = {
    {kClassKey, nullptr, L"TaskscopeGrid Class"},
    {std::wstring(kClassKey) + L"\\ProgID", nullptr, L"Taskscope.TaskscopeGrid.1"},
    {std::wstring(kClassKey) + L"\\VersionIndependentProgID", nullptr, L"Taskscope.TaskscopeGrid"},
    {std::wstring(kClassKey) + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
    {kClassKey, L"AppID", L"{AD8D5711-6CC8-4F8C-A26E-69EEC307608E}"},
    {std::wstring(kClassKey) + L"\\TypeLib", nullptr, L"{2A7FE6BC-7849-4455-91D6-63D5039DC41F}"},
    {std::wstring(kClassKey) + L"\\Programmable", nullptr, nullptr},
    {L"Taskscope.TaskscopeGrid.1\\CLSID", nullptr, L"{06319D4C-BB6C-44AA-8747-7D8AD2298600}"},
    {L"Taskscope.TaskscopeGrid\\CLSID", nullptr, L"{06319D4C-BB6C-44AA-8747-7D8AD2298600}"},
    {L"Taskscope.TaskscopeGrid\\CurVer", nullptr, L"Taskscope.TaskscopeGrid.1"},
    {L"AppID\\{AD8D5711-6CC8-4F8C-A26E-69EEC307608E}", nullptr, L"Taskscope"},
    {L"AppID\\Taskscope.DLL", L"AppID", L"{AD8D5711-6CC8-4F8C-A26E-69EEC307608E}"},
    {L"TypeLib\\{2A7FE6BC-7849-4455-91D6-63D5039DC41F}\\1.0", nullptr, L"Taskscope 1.0 Type Library"},
};

// The order matters: the first registration is checked against the table, a stray value then tests
// the second one, and the single unregistering that follows must undo both.
TEST(TaskscopeModule, RegistersEveryKeyAndUnregistersThemAll)
{
    const ModuleEntries module = LoadModule();
    // These asserts end the test before a null entry point could be called.
    ASSERT_NE(module.registerServer, nullptr);
    ASSERT_NE(module.unregisterServer, nullptr);
    ASSERT_EQ(module.registerServer(), S_OK);
    for (const ClassesRootValue& value : kClassesRoot) {
        if (value.text == nullptr)
            EXPECT_TRUE(KeyExists(value.key)) << value.key;
        else
            EXPECT_EQ(ReadText(value.key, value.name), std::wstring(value.text)) << value.key;
    }
    EXPECT_EQ(AddinValue(L"FriendlyName"), std::wstring(L"Taskscope spread sheet"));
    EXPECT_EQ(AddinValue(L"Description"), std::wstring(L"Adds Taskscope spread sheet functionality."));
    EXPECT_EQ(AddinValue(L"LoadBehavior"), std::wstring(L"1"));

    // The add-in's key is made anew: what another hand put there goes.
    HKEY key = nullptr;
    // An assert and not an expectation, since the writes below need a key that really opened.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAddinKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const DWORD off = 0;
    RegSetValueExW(key, L"Stray", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
    ASSERT_EQ(module.registerServer(), S_OK);
    // Had the second registration only written its own values over the old ones, Stray would still
    // be here; its absence shows that the key was deleted first.
    EXPECT_EQ(AddinValue(L"Stray"), std::nullopt);

    // The same table now serves the opposite check: each key must be gone, whichever value was
    // read from it before.
    ASSERT_EQ(module.unregisterServer(), S_OK);
    for (const ClassesRootValue& value : kClassesRoot)
        EXPECT_FALSE(KeyExists(value.key)) << value.key;
    EXPECT_FALSE(MachineKeyExists(kAddinKey));
    // Unregistering again finds nothing and is no failure.
    EXPECT_EQ(module.unregisterServer(), S_OK);
}

} // namespace
