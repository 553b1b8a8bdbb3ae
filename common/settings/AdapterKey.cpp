/*
 * Registering creates the shared parent key when missing and replaces the adapter's key below it,
 * while unregistering deletes that key with its subkeys and leaves the parent in place.
 */
#include "common/settings/AdapterKey.h"

#include "platform/registry/Registry.h"

namespace rux::common {

namespace {

constexpr const wchar_t* kAdaptersKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters";

} // namespace

HRESULT RegisterAdapterKey(const wchar_t* progId)
{
    HKEY adapters = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAdaptersKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &adapters, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    RegDeleteTreeW(adapters, progId); // the adapter's key is made anew
    HKEY adapter = nullptr;
    // The status is held until the handles are closed, so success and failure both free them
    // before the result is reported.
    const LONG created =
        RegCreateKeyExW(adapters, progId, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &adapter, nullptr);
    if (adapter != nullptr)
        RegCloseKey(adapter);
    RegCloseKey(adapters);
    return created == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

void UnregisterAdapterKey(const wchar_t* progId)
{
    HKEY adapters = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAdaptersKey, 0, KEY_WRITE, &adapters) == ERROR_SUCCESS) {
        RegDeleteTreeW(adapters, progId);
        RegCloseKey(adapters);
    }
}

} // namespace rux::common
