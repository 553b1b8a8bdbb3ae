#pragma once
// Registration of an add-in module: its AppID, its one class with both ProgIDs,
// its type library, and its key under the main program's Addins key with the
// name, description and load flag the add-ins dialog shows.
//
//   HKCR\AppID\{appid}                 (default) = appIdName
//   HKCR\AppID\<moduleFileName>        AppID = {appid}
//   HKCR\CLSID\{clsid} ...             as ClassRegistration, plus AppID, Programmable and TypeLib
//   HKLM\SOFTWARE\Rux20\RuxGanttDisplay\Addins\<versionIndependentProgId>
//                                      FriendlyName, Description, LoadBehavior (DWORD)

#include "platform/dispatch/DispatchDescription.h"

#include <initializer_list>
#include <string>
#include <variant>

namespace rux::addin {

inline constexpr const wchar_t* kAddinsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins";

struct AddinModuleIdentity {
    CLSID clsid;
    const wchar_t* classDescription;
    const wchar_t* progId;
    const wchar_t* versionIndependentProgId;
    GUID appId;
    const wchar_t* appIdName;
    const wchar_t* moduleFileName; // the AppID's second key, named after the module file
    const TypeLibraryDescription& (*typeLibrary)();
    const wchar_t* friendlyName;
    const wchar_t* description;
    DWORD loadBehavior;
};

// Writes every key; the add-in's Addins key is made anew. The first failure is
// returned (a registry failure as SELFREG_E_CLASS).
HRESULT RegisterAddinModule(const AddinModuleIdentity& identity, const std::wstring& modulePath);

// Removes what RegisterAddinModule wrote; S_OK also when nothing was there.
HRESULT UnregisterAddinModule(const AddinModuleIdentity& identity);

// The same without the Addins key, for an add-in that another program loads:
// its AppID, class and type library.
HRESULT RegisterAddinServer(const AddinModuleIdentity& identity, const std::wstring& modulePath);
HRESULT UnregisterAddinServer(const AddinModuleIdentity& identity);

// A value of the key a program finds an add-in by: text or DWORD.
struct LoaderKeyValue {
    const wchar_t* name;
    std::variant<const wchar_t*, DWORD> value;
};
// Makes HKLM\<parentKey>\<name> anew with the values (SELFREG_E_CLASS when it cannot).
HRESULT WriteLoaderKey(const wchar_t* parentKey, const wchar_t* name, std::initializer_list<LoaderKeyValue> values);
// Removes that key; S_OK also when it was not there.
HRESULT RemoveLoaderKey(const wchar_t* parentKey, const wchar_t* name);

} // namespace rux::addin
