#pragma once
// Writing and removing the registry keys that make a class creatable:
//   HKEY_CLASSES_ROOT\CLSID\{clsid}                  default = description
//       \InprocServer32 or \LocalServer32            default = library or program path
//                                                    ("ThreadingModel" = "Apartment" for libraries)
//       \ProgID, \VersionIndependentProgID           default = the ProgIDs
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID                 default = {clsid}
//   HKEY_CLASSES_ROOT\<VersionIndependentProgID>\CLSID and \CurVer = ProgID

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

#include <string>

struct ClassRegistration {
    CLSID clsid;
    const wchar_t* description;
    // Both may be null: a class reached by CLSID only.
    const wchar_t* progId;
    const wchar_t* versionIndependentProgId;
};

HRESULT RegisterInprocServerClass(const ClassRegistration& registration, const std::wstring& libraryPath);
HRESULT RegisterLocalServerClass(const ClassRegistration& registration, const std::wstring& programPath);
// Removes the class key, and the ProgID keys that still name this class.
HRESULT UnregisterServerClass(const ClassRegistration& registration);

// The absolute path of the library or program whose code or data holds address.
std::wstring ModulePathContaining(const void* address);
// The absolute path of the running program.
std::wstring ProgramPath();
