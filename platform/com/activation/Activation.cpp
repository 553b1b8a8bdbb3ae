/*
 * Resolves a CLSID or ProgID to a live object. CoCreateInstance asks CoGetClassObject for a
 * factory, and that tries three sources in a fixed order: class objects registered in this
 * process, the library named in the registry, then the bridge to other processes. ProgIDs and
 * CLSIDs are translated by registry lookups alone. The only state kept here is a per-thread
 * initialisation count, which the activation calls do not consult; the cookie of a registration
 * also identifies what is published through the bridge.
 */
#include "platform/com/activation/Activation.h"

#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/activation/ExternalConnection.h"
#include "platform/com/activation/InprocServerLibraries.h"
#include "platform/com/activation/LocalServerBridge.h"
#include "platform/com/activation/RegisteredClassObjects.h"
#include "platform/com/interfaces/TaskMemory.h"

#include <cstring>

namespace {

// CurVer chains are short; a longer one is a loop in a damaged registry.
constexpr int MaxCurVerHops = 8;

thread_local int initialisations = 0;

HRESULT CountInitialisation()
{
    return initialisations++ == 0 ? S_OK : S_FALSE;
}

HRESULT GetInprocClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    std::optional<std::wstring> path =
        ClassesRootKeys::ReadText(ClassesRootKeys::ClassKeyPath(clsid, L"InprocServer32"));
    // REGDB_E_CLASSNOTREG is the one result that lets CoGetClassObject go on to a local server. A
    // missing or empty path gives it, while a library that fails to load gives its own error and
    // ends the search.
    if (!path || path->empty())
        return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFunction getClassObject = nullptr;
    HRESULT hr = InprocServerLibraries::Instance().GetClassObjectFunction(*path, &getClassObject);
    if (FAILED(hr))
        return hr;
    return getClassObject(clsid, riid, object);
}

bool IsValidProgId(LPCOLESTR progId)
{
    // A backslash would turn the name into a path to some deeper key, and an empty name would
    // leave only the suffix to look up.
    return progId != nullptr && *progId != L'\0' && std::wcschr(progId, L'\\') == nullptr;
}

} // namespace

HRESULT CoInitialize(void*)
{
    return CountInitialisation();
}

HRESULT CoInitializeEx(void*, DWORD)
{
    return CountInitialisation();
}

HRESULT OleInitialize(void*)
{
    return CountInitialisation();
}

void CoUninitialize()
{
    // A surplus call leaves the count at 0, so the next initialisation on this thread still gives
    // S_OK.
    if (initialisations > 0)
        --initialisations;
}

void OleUninitialize()
{
    CoUninitialize();
}

HRESULT CoGetClassObject(REFCLSID clsid, CLSCTX context, void*, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // Find hands back a reference of its own, so a revocation on another thread cannot destroy the
    // class object during the query. A match ends the search even when the query fails.
    if (CComPtr<IUnknown> registered = RegisteredClassObjects::Instance().Find(clsid, context))
        return registered->QueryInterface(riid, object);
    if ((context & CLSCTX_INPROC) != 0) {
        HRESULT hr = GetInprocClassObject(clsid, riid, object);
        if (hr != REGDB_E_CLASSNOTREG)
            return hr;
    }
    if ((context & CLSCTX_LOCAL_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    // Servers in other processes are reached through the bridge; without it
    // only their own process serves their class objects.
    if (ILocalServerBridge* bridge = LocalServerBridge())
        return bridge->GetClassObject(clsid, riid, object);
    if (ClassesRootKeys::KeyExists(ClassesRootKeys::ClassKeyPath(clsid, L"LocalServer32")))
        return CO_E_SERVER_EXEC_FAILURE;
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, CLSCTX context, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    CComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, riid, object);
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    std::wstring current = progId;
    // The given name and up to 8 successors are tried, nine in all. If App has no CLSID but a
    // CurVer of App.2, the second pass reads App.2\CLSID. A CurVer value is checked like the
    // caller's name before it becomes a path.
    for (int hop = 0; hop <= MaxCurVerHops && IsValidProgId(current.c_str()); ++hop) {
        if (std::optional<std::wstring> text = ClassesRootKeys::ReadText(current + L"\\CLSID"))
            return CLSIDFromString(text->c_str(), clsid);
        std::optional<std::wstring> version = ClassesRootKeys::ReadText(current + L"\\CurVer");
        if (!version)
            break;
        current = *version;
    }
    return CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId)
{
    if (progId == nullptr)
        return E_INVALIDARG;
    *progId = nullptr;
    std::optional<std::wstring> text = ClassesRootKeys::ReadText(ClassesRootKeys::ClassKeyPath(clsid, L"ProgID"));
    if (!text || text->empty())
        return REGDB_E_CLASSNOTREG;
    // The terminator is counted: App.1 takes six characters, not five. The caller frees the block
    // with CoTaskMemFree.
    std::size_t bytes = (text->size() + 1) * sizeof(OLECHAR);
    *progId = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (*progId == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(*progId, text->c_str(), bytes);
    return S_OK;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, CLSCTX context, REGCLS flags, DWORD* cookie)
{
    const HRESULT hr = RegisteredClassObjects::Instance().Register(clsid, classObject, context, cookie);
    // Registering first yields the cookie the bridge needs, and its success proves that cookie is
    // not null.
    if (FAILED(hr) || (context & CLSCTX_LOCAL_SERVER) == 0)
        return hr;
    // This process serves the class either way; the bridge says itself why
    // other processes cannot reach it.
    if (ILocalServerBridge* bridge = LocalServerBridge())
        bridge->Publish(clsid, classObject, flags, *cookie);
    return hr;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    if (ILocalServerBridge* bridge = LocalServerBridge())
        bridge->Withdraw(cookie);
    return RegisteredClassObjects::Instance().Revoke(cookie);
}

HRESULT CoDisconnectObject(IUnknown* object, DWORD)
{
    return object != nullptr ? S_OK : E_INVALIDARG;
}
