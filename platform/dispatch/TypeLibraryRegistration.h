#pragma once
// Registration of a type library, as automation servers do on -RegServer:
//
//   HKCR\TypeLib\{LIBID}\<major.minor>            (default) = help string
//       0\linux                                   (default) = path of the module holding the library
//       FLAGS                                     (default) = "0"
//       HELPDIR                                   (default) = folder of that module
//   HKCR\Interface\{IID}                          (default) = interface name
//       ProxyStubClsid32                          (default) = the automation marshaler's CLSID
//       TypeLib                                   (default) = {LIBID}, Version = <major.minor>
//
// Interface keys are written for the library's automation interfaces: dual
// interfaces, dispinterfaces and interfaces marked oleautomation.

#include "platform/dispatch/DispatchDescription.h"

#include <string>

// Writes the keys; the first registry failure is returned as an HRESULT.
HRESULT RegisterTypeLibrary(const TypeLibraryDescription& library, const std::wstring& modulePath);

// Removes the library's version key (and its LIBID key once no version is
// left) and the interface keys that still name this library. S_OK also when
// nothing was registered.
HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& library);
