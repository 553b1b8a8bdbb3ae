// Each sheet add-in module registered into the test's own registry: its class,
// ProgIDs, AppID, type library and Addins key, and nothing left after
// unregistering.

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

// What one module is expected to write. The file name is narrow because it goes to dlopen; the
// rest is wide, to be compared with registry text.
struct ModuleCase {
    const char* file;
    const wchar_t* clsid;
    const wchar_t* description;
    const wchar_t* progId; // version-independent; ".1" is the versioned one
    const wchar_t* appId;
    // Used twice: as the default text of the AppID key, and with ".DLL" appended as the name of
    // the module's own key under AppID.
    const wchar_t* appIdName;
    const wchar_t* typeLibrary;
    const wchar_t* typeLibraryName;
    const wchar_t* friendlyName;
    const wchar_t* addinDescription;
};

// The ids and names are spelled out here instead of being taken from the modules, so a change on
// the module's side makes the test fail.
const ModuleCase kModules[] = {
    {"Folioset.so", L"{D1F62B75-85D6-4633-BA99-62DEFB3F5F9E}", L"UserlistGrid Class", L"Folioset.UserlistGrid",
     L"{F2816B47-84D5-4A13-9133-DF144B1B8344}", L"Folioset", L"{BBF43541-4F8A-4070-952C-4BE331C01DA6}",
     L"Folioset 1.0 Type Library", L"User spread sheets", L"Adds user spread sheets functionality."},
    {"Snapshots.so", L"{E83E185D-02B2-4078-ACD3-549040459C69}", L"SnapshotGrid Class", L"Snapshots.SnapshotGrid",
     L"{79CCE956-8B99-495C-98C9-6E84EEC53B57}", L"Snapshots", L"{26797270-CED9-47E2-8E05-E360EDD338E5}",
     L"Snapshots 1.0 Type Library", L"Snapshot spread sheets", L"Adds snapshot spread sheets functionality."},
    {"Tallyup.so", L"{5984E482-6526-4ACE-ABF2-B2AC197BCD3C}", L"TallyupGrid Class", L"Tallyup.TallyupGrid",
     L"{D68AA897-ED9D-4044-AE70-661CC2F8BD63}", L"Tallyup", L"{F81A1EBD-BE69-4489-8575-93CCC791532E}",
     L"Tallyup 1.0 Type Library", L"Tallyup spread sheet", L"Adds Tallyup spread sheet functionality."},
};

// Reads one value under HKEY_LOCAL_MACHINE as text. Failures come back as marker strings, so a
// failed comparison shows whether the key or only the value was missing.
std::wstring AddinValue(const std::wstring& key, const wchar_t* name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return L"(no key)";
    // The zeroed buffer also ends a shorter string stored without its terminator. A value too big
    // for it makes the query fail and reads as "(no value)".
    BYTE data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(opened, name, nullptr, &type, data, &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS)
        return L"(no value)";
    // Numbers become decimal text, so a DWORD of 1 compares equal to L"1" and one helper serves
    // both kinds of value.
    if (type == REG_DWORD)
        return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    return reinterpret_cast<const wchar_t*>(data);
}

TEST(SheetAddinModules, EachRegistersItsKeysAndUnregistersThemAll)
{
    // Without the variable the modules are looked for in the current directory.
    const std::filesystem::path binaries = std::getenv("RUX_BINARY_DIR") ? std::getenv("RUX_BINARY_DIR") : ".";
    for (const ModuleCase& c : kModules) {
        // RTLD_NOW makes an unresolved symbol fail here, where dlerror can name it. RTLD_LOCAL
        // keeps the modules apart, as each exports the same entry point names.
        void* module = dlopen((binaries / c.file).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
        auto unregisterServer = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"));
        // Both entry points must be found before the first is called, so that nothing is
        // registered that could not be removed again. A failed ASSERT ends the whole test,
        // including the modules still to come.
        ASSERT_TRUE(registerServer && unregisterServer) << c.file;
        ASSERT_EQ(registerServer(), S_OK) << c.file;
        const std::wstring classKey = std::wstring(L"CLSID\\") + c.clsid;
        const std::wstring progId = c.progId;
        // The values are read while this table is built, so it has to stand between registering
        // and unregistering. A null name reads a key's default value.
        const std::pair<std::optional<std::wstring>, std::wstring> texts[] = {
            {ReadText(classKey, nullptr), c.description},
            {ReadText(classKey + L"\\ProgID", nullptr), progId + L".1"},
            {ReadText(classKey + L"\\VersionIndependentProgID", nullptr), progId},
            {ReadText(classKey, L"AppID"), c.appId},
            {ReadText(classKey + L"\\TypeLib", nullptr), c.typeLibrary},
            {ReadText(progId + L"\\CurVer", nullptr), progId + L".1"},
            {ReadText(std::wstring(L"AppID\\") + c.appId, nullptr), c.appIdName},
            {ReadText(std::wstring(L"AppID\\") + c.appIdName + L".DLL", L"AppID"), c.appId},
            {ReadText(std::wstring(L"TypeLib\\") + c.typeLibrary + L"\\1.0", nullptr), c.typeLibraryName},
        };
        // A value that is absent turns into "(none)" and so fails as an ordinary mismatch.
        for (const auto& [read, expected] : texts)
            EXPECT_EQ(read.value_or(L"(none)"), expected) << c.file;
        const std::wstring addinKey = std::wstring(L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins\\") + progId;
        EXPECT_EQ(AddinValue(addinKey, L"FriendlyName"), c.friendlyName);
        EXPECT_EQ(AddinValue(addinKey, L"Description"), c.addinDescription);
        EXPECT_EQ(AddinValue(addinKey, L"LoadBehavior"), L"1");
        ASSERT_EQ(unregisterServer(), S_OK) << c.file;
        EXPECT_FALSE(KeyExists(classKey)) << c.file;
        // Expecting "(no key)" instead of "(no value)" shows that the add-in's key itself is gone,
        // not just its content.
        EXPECT_EQ(AddinValue(addinKey, L"LoadBehavior"), L"(no key)") << c.file;
    }
}

} // namespace
