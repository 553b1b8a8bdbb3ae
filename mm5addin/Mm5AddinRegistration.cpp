/*
 * Registers and unregisters the add-in in two parts: the server entry, left to the shared add-in
 * helpers, and a key named after kAddinProgId below kMapAddinsKey in HKEY_LOCAL_MACHINE. Both
 * parts draw on the same identity record. Registry errors in the key part are all reported as
 * SELFREG_E_CLASS, while the helpers' results are passed on unchanged.
 */
#include "mm5addin/Mm5AddinRegistration.h"

#include "mm5addin/Mm5AddinIdentity.h"
#include "platform/registry/Registry.h"

namespace rux::mm5addin {

namespace {

LONG WriteDword(HKEY key, const wchar_t* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG WriteString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The byte count includes the terminating null, as REG_SZ data should: a text of three
    // characters is stored as four.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

HRESULT WriteMapAddinKey()
{
    const auto& identity = Mm5AddinIdentity();
    HKEY addins = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMapAddinsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &addins, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    // Clears values and subkeys left by an earlier registration. The result is ignored because on
    // a first registration there is nothing to delete.
    RegDeleteTreeW(addins, kAddinProgId);
    HKEY addin = nullptr;
    LONG result = RegCreateKeyExW(addins, kAddinProgId, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                  &addin, nullptr);
    RegCloseKey(addins);
    if (result != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    result = WriteString(addin, L"FriendlyName", identity.friendlyName);
    // Each write runs only if the one before succeeded, so result keeps the first error and the
    // key is closed in one place.
    if (result == ERROR_SUCCESS)
        result = WriteString(addin, L"Description", identity.description);
    if (result == ERROR_SUCCESS)
        result = WriteDword(addin, L"CommandLineSafe", 0);
    if (result == ERROR_SUCCESS)
        result = WriteDword(addin, L"LoadBehavior", identity.loadBehavior);
    RegCloseKey(addin);
    return result == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT RemoveMapAddinKey()
{
    HKEY addins = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMapAddinsKey, 0, KEY_WRITE, &addins) != ERROR_SUCCESS)
        return S_OK;
    const LONG result = RegDeleteTreeW(addins, kAddinProgId);
    RegCloseKey(addins);
    // A key that is already gone counts as removed, so unregistering twice succeeds.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}

} // namespace

HRESULT RegisterMm5Addin(const std::wstring& modulePath)
{
    if (HRESULT hr = rux::addin::RegisterAddinServer(Mm5AddinIdentity(), modulePath); FAILED(hr))
        return hr;
    return WriteMapAddinKey();
}

HRESULT UnregisterMm5Addin()
{
    const HRESULT key = RemoveMapAddinKey();
    const HRESULT server = rux::addin::UnregisterAddinServer(Mm5AddinIdentity());
    // Both removals have run by now, so a failure in one does not stop the other; the key's error
    // is reported first.
    return FAILED(key) ? key : server;
}

} // namespace rux::mm5addin
