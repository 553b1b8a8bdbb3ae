/*
 * Writes and removes the registry entries that let COM create an add-in and let the main program
 * find it. Registering runs step by step and stops at the first failure, leaving the earlier
 * entries in place. Unregistering runs all its removals first and only then reports a failure. The
 * loader key is handled apart from the COM entries, so the Server functions cover a module without
 * it and the Module functions add it.
 */
#include "addins/skeleton/AddinRegistration.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/dispatch/TypeLibraryRegistration.h"
#include "platform/registry/Registry.h"

namespace rux::addin {

namespace {

using namespace ClassesRootKeys;

std::wstring AppIdKey(const AddinModuleIdentity& identity)
{
    return L"AppID\\" + GuidToString(identity.appId);
}

// This second key is named after the module file and leads from there to the AppID.
std::wstring ModuleAppIdKey(const AddinModuleIdentity& identity)
{
    return std::wstring(L"AppID\\") + identity.moduleFileName;
}

// The two keys belong together: the one named by GUID carries the display name, and the one named
// by file points back to that GUID.
HRESULT RegisterAppId(const AddinModuleIdentity& identity)
{
    Steps steps;
    steps.Text(AppIdKey(identity), nullptr, identity.appIdName);
    steps.Text(ModuleAppIdKey(identity), L"AppID", GuidToString(identity.appId));
    return steps.Result();
}

// The common in-process registration comes first; the AppID, the Programmable mark and the type
// library id are then added to the same class key.
HRESULT RegisterClass(const AddinModuleIdentity& identity, const std::wstring& modulePath)
{
    const ClassRegistration registration{identity.clsid, identity.classDescription, identity.progId,
                                         identity.versionIndependentProgId};
    if (HRESULT hr = RegisterInprocServerClass(registration, modulePath); FAILED(hr))
        return hr;
    const std::wstring classKey = ClassKeyPath(identity.clsid);
    Steps steps;
    steps.Text(classKey, L"AppID", GuidToString(identity.appId));
    // This key says what it has to say by existing, so it gets no value.
    steps.EmptyKey(classKey + L"\\Programmable");
    steps.Text(classKey + L"\\TypeLib", nullptr, GuidToString(identity.typeLibrary().libid));
    return steps.Result();
}

// The add-in's key under the Addins key, made anew with its three values.
HRESULT RegisterAddinKey(const AddinModuleIdentity& identity)
{
    return WriteLoaderKey(kAddinsKey, identity.versionIndependentProgId,
                          {{L"FriendlyName", identity.friendlyName},
                           {L"Description", identity.description},
                           {L"LoadBehavior", identity.loadBehavior}});
}

} // namespace

HRESULT RegisterAddinModule(const AddinModuleIdentity& identity, const std::wstring& modulePath)
{
    if (HRESULT hr = RegisterAppId(identity); FAILED(hr))
        return hr;
    if (HRESULT hr = RegisterAddinKey(identity); FAILED(hr))
        return hr;
    if (HRESULT hr = RegisterClass(identity, modulePath); FAILED(hr))
        return hr;
    return RegisterTypeLibrary(identity.typeLibrary(), modulePath);
}

// Both removals run before either result is looked at, so a failure on the Addins key does not
// leave the COM entries behind. If both fail, the Addins key's error is the one returned.
HRESULT UnregisterAddinModule(const AddinModuleIdentity& identity)
{
    const HRESULT addinKey = RemoveLoaderKey(kAddinsKey, identity.versionIndependentProgId);
    const HRESULT server = UnregisterAddinServer(identity);
    return FAILED(addinKey) ? addinKey : server;
}

// Makes the key from scratch, so values left by an earlier registration disappear, and a
// LoadBehavior changed since then returns to the one given here.
HRESULT WriteLoaderKey(const wchar_t* parentKey, const wchar_t* name, std::initializer_list<LoaderKeyValue> values)
{
    HKEY parent = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, parentKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &parent,
                        nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    // The result is ignored because on a first registration there is nothing to delete.
    RegDeleteTreeW(parent, name);
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    // Closed before the result is checked, so the failure path does not leak the handle.
    RegCloseKey(parent);
    if (result != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    for (const LoaderKeyValue& value : values) {
        if (const DWORD* number = std::get_if<DWORD>(&value.value)) {
            result =
                RegSetValueExW(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(number), sizeof *number);
        } else {
            const std::wstring text = std::get<const wchar_t*>(value.value);
            // The registry counts bytes and expects the terminator to be included: for "abc" that
            // is 4 characters times the size of wchar_t.
            result = RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        // Leaves the loop instead of returning, so that the key is still closed below.
        if (result != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT RemoveLoaderKey(const wchar_t* parentKey, const wchar_t* name)
{
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, parentKey, 0, KEY_WRITE, &parent) != ERROR_SUCCESS)
        return S_OK; // nothing was registered
    const LONG result = RegDeleteTreeW(parent, name);
    RegCloseKey(parent);
    // A name that is already gone counts as removed, so unregistering twice succeeds.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

// The same steps as RegisterAddinModule without the Addins key, which is left untouched.
HRESULT RegisterAddinServer(const AddinModuleIdentity& identity, const std::wstring& modulePath)
{
    if (HRESULT hr = RegisterAppId(identity); FAILED(hr))
        return hr;
    if (HRESULT hr = RegisterClass(identity, modulePath); FAILED(hr))
        return hr;
    return RegisterTypeLibrary(identity.typeLibrary(), modulePath);
}

HRESULT UnregisterAddinServer(const AddinModuleIdentity& identity)
{
    const ClassRegistration registration{identity.clsid, identity.classDescription, identity.progId,
                                         identity.versionIndependentProgId};
    const HRESULT classKeys = UnregisterServerClass(registration);
    const HRESULT typeLibrary = UnregisterTypeLibrary(identity.typeLibrary());
    Steps appId;
    appId.Delete(AppIdKey(identity));
    appId.Delete(ModuleAppIdKey(identity));
    // The list order decides which error is reported: if the type library and the AppID both fail,
    // the type library's code is returned.
    for (HRESULT hr : {classKeys, typeLibrary, appId.Result()})
        if (FAILED(hr))
            return hr;
    return S_OK;
}

} // namespace rux::addin
