// The map adapter's module: its class object, and its registration as a class and
// under the main program's Adapters key, where the program looks for adapters.

#include "adapters/mm6/object/RuxMm5Adapter.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"
#include "platform/registry/Registry.h"

using rux::mm6adapter::CLSID_RuxMm6Adapter;
using rux::mm6adapter::RuxMm5Adapter;

namespace {

// The main program finds adapters by the subkeys below this machine-wide key, so writing here
// normally needs administrator rights. The subkey is named by the same ProgID the class is
// registered under, so the two must stay equal.
constexpr const wchar_t* kAdaptersKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters";
constexpr const wchar_t* kProgId = rux::mm6adapter::kMm6AdapterProgId;

// The table is built on the first call and then shared by class lookup, registration and
// unregistration, so a class added here takes part in all three.
ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_RuxMm6Adapter, L"RuxMm6Adapter2 Class", L"RuxGanttDisplay2.Mm6Adapter.1", kProgId},
         &CreateClassObject<ClassFactory<RuxMm5Adapter>>},
    };
    return table;
}

HRESULT RegisterAdapterKey()
{
    HKEY adapters = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAdaptersKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &adapters, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    // The result is not checked, because on a first registration there is no old key to remove.
    RegDeleteTreeW(adapters, kProgId); // the adapter's key is made anew
    HKEY adapter = nullptr;
    const LONG created =
        RegCreateKeyExW(adapters, kProgId, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &adapter, nullptr);
    // The new key holds no values: its name alone carries the ProgID. Its handle is closed at
    // once, and only the creation result decides what is returned.
    if (adapter != nullptr)
        RegCloseKey(adapter);
    RegCloseKey(adapters);
    return created == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return ModuleClasses().GetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    // The class comes first, so the Adapters key is not written for a class that failed to
    // register.
    const HRESULT hr = ModuleClasses().RegisterInprocServer();
    return FAILED(hr) ? hr : RegisterAdapterKey();
}

HRESULT DllUnregisterServer()
{
    HKEY adapters = nullptr;
    // A key that cannot be opened is passed over, and the class is still unregistered.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAdaptersKey, 0, KEY_WRITE, &adapters) == ERROR_SUCCESS) {
        RegDeleteTreeW(adapters, kProgId);
        RegCloseKey(adapters);
    }
    return ModuleClasses().UnregisterServer();
}
