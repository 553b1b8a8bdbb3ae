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

std::wstring ModuleAppIdKey(const AddinModuleIdentity& identity)
{
    return std::wstring(L"AppID\\") + identity.moduleFileName;
}

HRESULT RegisterAppId(const AddinModuleIdentity& identity)
{
    Steps steps;
    steps.Text(AppIdKey(identity), nullptr, identity.appIdName);
    steps.Text(ModuleAppIdKey(identity), L"AppID", GuidToString(identity.appId));
    return steps.Result();
}

HRESULT RegisterClass(const AddinModuleIdentity& identity, const std::wstring& modulePath)
{
    const ClassRegistration registration{identity.clsid, identity.classDescription, identity.progId,
                                         identity.versionIndependentProgId};
    if (HRESULT hr = RegisterInprocServerClass(registration, modulePath); FAILED(hr))
        return hr;
    const std::wstring classKey = ClassKeyPath(identity.clsid);
    Steps steps;
    steps.Text(classKey, L"AppID", GuidToString(identity.appId));
    steps.EmptyKey(classKey + L"\\Programmable");
    steps.Text(classKey + L"\\TypeLib", nullptr, GuidToString(identity.typeLibrary().libid));
    return steps.Result();
}

LONG WriteDword(HKEY key, const wchar_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG WriteString(HKEY key, const wchar_t* name, const wchar_t* text)
{
    const std::wstring value = text;
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The add-in's key under the Addins key, made anew with its three values.
HRESULT RegisterAddinKey(const AddinModuleIdentity& identity)
{
    HKEY addins = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAddinsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &addins, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    RegDeleteTreeW(addins, identity.versionIndependentProgId);
    HKEY addin = nullptr;
    LONG result = RegCreateKeyExW(addins, identity.versionIndependentProgId, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &addin, nullptr);
    RegCloseKey(addins);
    if (result != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    result = WriteString(addin, L"FriendlyName", identity.friendlyName);
    if (result == ERROR_SUCCESS)
        result = WriteString(addin, L"Description", identity.description);
    if (result == ERROR_SUCCESS)
        result = WriteDword(addin, L"LoadBehavior", identity.loadBehavior);
    RegCloseKey(addin);
    return result == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterAddinKey(const AddinModuleIdentity& identity)
{
    HKEY addins = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAddinsKey, 0, KEY_WRITE, &addins) != ERROR_SUCCESS)
        return S_OK; // nothing was registered
    const LONG result = RegDeleteTreeW(addins, identity.versionIndependentProgId);
    RegCloseKey(addins);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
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

HRESULT UnregisterAddinModule(const AddinModuleIdentity& identity)
{
    const HRESULT addinKey = UnregisterAddinKey(identity);
    const HRESULT server = UnregisterAddinServer(identity);
    return FAILED(addinKey) ? addinKey : server;
}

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
    for (HRESULT hr : {classKeys, typeLibrary, appId.Result()})
        if (FAILED(hr))
            return hr;
    return S_OK;
}

} // namespace rux::addin
