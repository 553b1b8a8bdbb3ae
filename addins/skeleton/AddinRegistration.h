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

#include <string>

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

} // namespace rux::addin
