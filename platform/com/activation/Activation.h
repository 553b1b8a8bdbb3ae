#pragma once
// Creating objects by CLSID or ProgID. Class objects registered by the running
// program are found first; otherwise the class's InprocServer32 library, named
// in HKEY_CLASSES_ROOT\CLSID\{clsid}, is loaded once per process and asked
// through its DllGetClassObject export.

#include "platform/com/interfaces/Unknown.h"

using CLSCTX = DWORD;
inline constexpr CLSCTX CLSCTX_INPROC_SERVER = 0x1;
inline constexpr CLSCTX CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr CLSCTX CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr CLSCTX CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr CLSCTX CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr CLSCTX CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr CLSCTX CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

// How a registered class object may be used; kept for the callers' sake, every
// registered object serves every request of this process.
using REGCLS = DWORD;
inline constexpr REGCLS REGCLS_SINGLEUSE = 0;
inline constexpr REGCLS REGCLS_MULTIPLEUSE = 1;
inline constexpr REGCLS REGCLS_MULTI_SEPARATE = 2;
inline constexpr REGCLS REGCLS_SUSPENDED = 4;

inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Counted per thread: the first call on a thread gives S_OK, later ones S_FALSE;
// each needs its CoUninitialize.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD flags);
HRESULT OleInitialize(void* reserved);
void CoUninitialize();
void OleUninitialize();

HRESULT CoGetClassObject(REFCLSID clsid, CLSCTX context, void* serverInfo, REFIID riid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, CLSCTX context, REFIID riid, void** object);

// HKEY_CLASSES_ROOT\<ProgID>\CLSID, or the CLSID of the version named by
// HKEY_CLASSES_ROOT\<ProgID>\CurVer when the ProgID has none of its own.
// CO_E_CLASSSTRING when the ProgID is not registered.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The ProgID of HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID in task memory.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// Makes a class object known to this process until revoked; the cookie identifies it.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, CLSCTX context, REGCLS flags, DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
