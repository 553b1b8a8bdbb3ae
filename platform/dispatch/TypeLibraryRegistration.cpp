/*
 * Writes and removes the registry keys that describe a type library and its interfaces, addressing
 * each key by a path built as text under HKEY_CLASSES_ROOT. Registration is a chain in which a
 * step runs only while the error is still ERROR_SUCCESS, so the first failure stops it and the
 * keys already written stay. Removal instead goes on past failures and reports the first one. Both
 * sides build the LIBID and version text with the same helpers, because removal finds its keys
 * only if the text matches what registration wrote.
 */
#include "platform/dispatch/TypeLibraryRegistration.h"

#include "platform/registry/Registry.h"

#include <cwchar>

namespace {

// The proxy/stub classes automation interfaces are marshaled with.
constexpr const wchar_t* AutomationMarshaler = L"{00020424-0000-0000-C000-000000000046}";
constexpr const wchar_t* DispatchMarshaler = L"{00020420-0000-0000-C000-000000000046}";

// Both numbers are written in hexadecimal without leading zeros, so version 1.10 becomes "1.a".
std::wstring VersionText(const TypeLibraryDescription& library)
{
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"%x.%x", library.majorVersion, library.minorVersion);
    return text;
}

std::wstring FolderOf(const std::wstring& path)
{
    // "/opt/app/lib.so" gives "/opt/app", "/lib.so" gives "/" and a bare "lib.so" gives ".".
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : path.substr(0, slash);
}

LONG SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The registry counts the size of a REG_SZ value in bytes with the terminator included, so "0"
    // is stored as two characters.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
}

// Creates HKCR\<path> and sets its default value.
LONG WriteKey(const std::wstring& path, const std::wstring& text)
{
    HKEY key = nullptr;
    // An existing key is opened rather than refused and missing parent keys are made, so
    // registering again overwrites the old values.
    LONG error = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    // A null name addresses the key's default value.
    error = SetText(key, nullptr, text);
    RegCloseKey(key);
    return error;
}

LONG WriteNamedValue(const std::wstring& path, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                 nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    error = SetText(key, name, text);
    RegCloseKey(key);
    return error;
}

// Returns empty text on any failure, including a value too long for the buffer. A LIBID in braces
// is 38 characters and fits the 64.
std::wstring ReadDefault(const std::wstring& path)
{
    wchar_t text[64] = {};
    LONG bytes = sizeof(text);
    if (RegQueryValueW(HKEY_CLASSES_ROOT, path.c_str(), text, &bytes) != ERROR_SUCCESS)
        return {};
    // A stored string need not end in a terminator, so one is forced before the conversion to
    // std::wstring.
    text[std::size(text) - 1] = 0;
    return text;
}

bool HasSubkeys(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0;
    const LONG error = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return error == ERROR_SUCCESS && subkeys > 0;
}

// A key that is already gone counts as deleted, which lets a library be unregistered twice or
// without ever having been registered.
LONG DeleteTree(const std::wstring& path)
{
    const LONG error = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// Registration and removal both filter by this test, so removal looks at the same interfaces that
// registration wrote.
bool IsRegistered(const DispatchInterfaceDescription& description)
{
    return description.oleAutomation || description.kind == InterfaceKind::Dispinterface;
}

LONG RegisterInterface(const DispatchInterfaceDescription& description, const std::wstring& libid,
                       const std::wstring& version)
{
    const std::wstring path = L"Interface\\" + GuidToString(description.iid);
    const wchar_t* marshaler = description.kind == InterfaceKind::Dispinterface ? DispatchMarshaler
                                                                                : AutomationMarshaler;
    LONG error = WriteKey(path, description.name);
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\ProxyStubClsid32", marshaler);
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\TypeLib", libid);
    if (error == ERROR_SUCCESS)
        error = WriteNamedValue(path + L"\\TypeLib", L"Version", version);
    return error;
}

} // namespace

HRESULT RegisterTypeLibrary(const TypeLibraryDescription& library, const std::wstring& modulePath)
{
    const std::wstring libid = GuidToString(library.libid);
    const std::wstring version = VersionText(library);
    const std::wstring path = L"TypeLib\\" + libid + L"\\" + version;
    // A null help string is stored as empty text.
    LONG error = WriteKey(path, library.helpString ? library.helpString : L"");
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\0\\linux", modulePath);
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\FLAGS", L"0");
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\HELPDIR", FolderOf(modulePath));
    // The error is tested before the index, so no interface is written once a library key has
    // failed.
    for (UINT i = 0; error == ERROR_SUCCESS && i < library.interfaceCount; ++i)
        if (IsRegistered(*library.interfaces[i]))
            error = RegisterInterface(*library.interfaces[i], libid, version);
    return HRESULT_FROM_WIN32(error);
}

HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& library)
{
    const std::wstring libid = GuidToString(library.libid);
    LONG error = ERROR_SUCCESS;
    for (UINT i = 0; i < library.interfaceCount; ++i) {
        if (!IsRegistered(*library.interfaces[i]))
            continue;
        // An interface key that is missing or names no library reads as empty text, which differs
        // from the LIBID, and is left alone.
        const std::wstring path = L"Interface\\" + GuidToString(library.interfaces[i]->iid);
        // Another library may have registered the interface since.
        if (ReadDefault(path + L"\\TypeLib") != libid)
            continue;
        // Only the first failure is kept; the loop goes on so that one stubborn key does not keep
        // the others registered.
        if (LONG deleted = DeleteTree(path); deleted != ERROR_SUCCESS && error == ERROR_SUCCESS)
            error = deleted;
    }
    const std::wstring libraryPath = L"TypeLib\\" + libid;
    // The version key goes before the subkey test below, which would otherwise still count this
    // version and keep the LIBID key.
    if (LONG deleted = DeleteTree(libraryPath + L"\\" + VersionText(library));
        deleted != ERROR_SUCCESS && error == ERROR_SUCCESS)
        error = deleted;
    if (!HasSubkeys(libraryPath))
        if (LONG deleted = DeleteTree(libraryPath); deleted != ERROR_SUCCESS && error == ERROR_SUCCESS)
            error = deleted;
    return HRESULT_FROM_WIN32(error);
}
