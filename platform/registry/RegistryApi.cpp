// The Reg* calls: argument and buffer rules as the callers know them, over the
// process-wide registry service.

#include "platform/registry/Registry.h"

#include "platform/registry/RegistryService.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

using rux::registry::KeyNode;
using rux::registry::OpenedKey;
using rux::registry::RegistryService;
using rux::registry::RegistryValue;
using rux::registry::SubKeyList;

namespace {

// Makes a null text and an empty one the same, so the calls below need no null test of their own.
// The view points into the caller's string.
std::wstring_view Text(LPCWSTR text)
{
    return text ? std::wstring_view(text) : std::wstring_view();
}

// Finds the key behind a handle, checks the access the call needs and brings its hives up to date.
LONG Resolve(HKEY handle, REGSAM needed, OpenedKey*& key)
{
    RegistryService& service = RegistryService::Instance();
    key = service.Find(handle);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // All needed bits must be present: a handle opened with KEY_READ (0x20019) lacks KEY_SET_VALUE
    // (0x2) and is refused, while a need of 0 passes with every handle.
    if ((key->access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    // Refreshing comes last, so a bad handle or a missing right is reported before the hives are
    // looked at.
    return service.Refresh(*key);
}

// Runs the call on the key behind the handle, under the registry's lock.
template <typename Call>
LONG OnKey(HKEY handle, REGSAM needed, Call&& call)
{
    RegistryService& service = RegistryService::Instance();
    // One lock covers the lookup, the refresh and the call, so the key pointer is used only while
    // it is held. SetValue and QueryValue take no lock themselves and must run inside such a call.
    std::lock_guard lock(service.Mutex());
    OpenedKey* key = nullptr;
    if (const LONG status = Resolve(handle, needed, key); status != ERROR_SUCCESS)
        return status;
    return call(service, *key);
}

// The query buffer rule: without a buffer only the size is asked; a buffer too
// small gives ERROR_MORE_DATA and the size needed.
LONG CopyData(const std::vector<BYTE>& bytes, BYTE* data, DWORD* byteCount)
{
    const auto size = static_cast<DWORD>(bytes.size());
    // The count is read only when there is a buffer, so callers must refuse data without byteCount
    // beforehand. With room for 4 bytes and 10 to return, nothing is copied and *byteCount becomes
    // 10.
    if (data && *byteCount < size) {
        *byteCount = size;
        return ERROR_MORE_DATA;
    }
    if (data && size > 0)
        std::memcpy(data, bytes.data(), size);
    if (byteCount)
        *byteCount = size;
    return ERROR_SUCCESS;
}

// Copies a name with its terminator; *chars is the buffer's size in characters
// and comes back as the name's length.
LONG CopyName(const std::wstring& name, LPWSTR buffer, DWORD* chars)
{
    // The terminator needs room too: a name of 5 characters fits from *chars = 6 on and comes back
    // as 5. When it does not fit, *chars keeps the caller's value.
    if (name.size() + 1 > *chars)
        return ERROR_MORE_DATA;
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG SetValue(const OpenedKey& key, std::wstring_view name, DWORD type, const BYTE* data, DWORD byteCount)
{
    RegistryValue value{std::wstring(name), type, std::vector<BYTE>(data, data + byteCount)};
    return RegistryService::Instance().ChangeValues(key, [&](KeyNode& node, bool& changed) -> LONG {
        const RegistryValue* existing = node.FindValue(value.name);
        // The comparison must precede SetValue, which takes value's contents away and may
        // overwrite the existing entry. Storing the same type and bytes again does not set
        // changed, and a true already there is kept.
        changed = changed || !existing || existing->type != value.type || existing->data != value.data;
        node.SetValue(std::move(value));
        return ERROR_SUCCESS;
    });
}

LONG QueryValue(const OpenedKey& key, std::wstring_view name, DWORD* type, BYTE* data, DWORD* byteCount)
{
    std::shared_ptr<KeyNode> values;
    if (const LONG status = RegistryService::Instance().ValuesOf(key, values); status != ERROR_SUCCESS)
        return status;
    const RegistryValue* value = values->FindValue(name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // Set before the copy, so the type is known even when only the size was asked or the buffer
    // was too small.
    if (type)
        *type = value->type;
    return CopyData(value->data, data, byteCount);
}

} // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // No right is needed of the parent handle; the access asked for goes to OpenSubKey, and a
    // handle is issued only when that succeeds, so *result otherwise stays null.
    return OnKey(key, 0, [&](RegistryService& service, OpenedKey& parent) {
        OpenedKey opened;
        const LONG status = service.OpenSubKey(parent, Text(subKey), access, opened);
        if (status == ERROR_SUCCESS)
            *result = service.Issue(std::move(opened));
        return status;
    });
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, HKEY* result,
                     DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return OnKey(key, KEY_CREATE_SUB_KEY, [&](RegistryService& service, OpenedKey& parent) {
        OpenedKey created;
        DWORD outcome = 0;
        const LONG status = service.CreateSubKey(parent, Text(subKey), access, created, outcome);
        if (status == ERROR_SUCCESS) {
            *result = service.Issue(std::move(created));
            if (disposition)
                *disposition = outcome;
        }
        return status;
    });
}

// Bypasses OnKey and its refresh, so a handle can be closed even while its hive cannot be read.
LONG RegCloseKey(HKEY key)
{
    RegistryService& service = RegistryService::Instance();
    std::lock_guard lock(service.Mutex());
    return service.Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* byteCount)
{
    // Data without a count is refused here because CopyData reads the buffer's size from it.
    if (reserved || (data && !byteCount))
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_QUERY_VALUE, [&](RegistryService&, OpenedKey& opened) {
        return QueryValue(opened, Text(valueName), type, data, byteCount);
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD byteCount)
{
    // Null data with a count of 0 passes and stores an empty value.
    if (!data && byteCount > 0)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_SET_VALUE, [&](RegistryService&, OpenedKey& opened) {
        return SetValue(opened, Text(valueName), type, data, byteCount);
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    return OnKey(key, KEY_SET_VALUE, [&](RegistryService& service, OpenedKey& opened) {
        return service.ChangeValues(opened, [name = Text(valueName)](KeyNode& node, bool& changed) -> LONG {
            if (!node.RemoveValue(name))
                return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    // Text turns null into an empty view, so one test refuses both.
    if (Text(subKey).empty())
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, 0, [&](RegistryService& service, OpenedKey& parent) {
        return service.DeleteSubKey(parent, Text(subKey), false);
    });
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey)
{
    return OnKey(key, 0, [&](RegistryService& service, OpenedKey& parent) {
        return service.DeleteSubKey(parent, Text(subKey), true);
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR keyClass,
                   DWORD* classChars, FILETIME* lastWrite)
{
    if (!name || !nameChars || reserved)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_ENUMERATE_SUB_KEYS, [&](RegistryService& service, OpenedKey& opened) {
        SubKeyList subKeys;
        if (const LONG status = service.SubKeysOf(opened, subKeys); status != ERROR_SUCCESS)
            return status;
        // The list is fetched anew for each call, so index counts in the state of this moment;
        // subkeys added or removed between two calls can shift the rest.
        if (index >= subKeys.Count())
            return ERROR_NO_MORE_ITEMS;
        if (const LONG status = CopyName(subKeys.NameAt(index), name, nameChars); status != ERROR_SUCCESS)
            return status;
        if (keyClass && classChars && *classChars > 0)
            keyClass[0] = L'\0';
        if (classChars)
            *classChars = 0;
        if (lastWrite)
            *lastWrite = FILETIME{};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* byteCount)
{
    if (!name || !nameChars || reserved || (data && !byteCount))
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_QUERY_VALUE, [&](RegistryService& service, OpenedKey& opened) {
        std::shared_ptr<KeyNode> values;
        if (const LONG status = service.ValuesOf(opened, values); status != ERROR_SUCCESS)
            return status;
        // Removing a value moves the later ones down by one, so a caller that deletes while
        // enumerating has to ask for the same index again rather than count up.
        if (index >= values->Values().size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = values->Values()[index];
        // Once the name is copied, *nameChars holds its length instead of the buffer's size. If
        // the data then gives ERROR_MORE_DATA, the caller must set it again before a retry.
        if (const LONG status = CopyName(value.name, name, nameChars); status != ERROR_SUCCESS)
            return status;
        if (type)
            *type = value.type;
        return CopyData(value.data, data, byteCount);
    });
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classChars, DWORD* reserved, DWORD* subKeyCount,
                      DWORD* maxSubKeyChars, DWORD* maxClassChars, DWORD* valueCount, DWORD* maxValueNameChars,
                      DWORD* maxValueBytes, DWORD* securityBytes, FILETIME* lastWrite)
{
    if (reserved)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_QUERY_VALUE, [&](RegistryService& service, OpenedKey& opened) {
        SubKeyList subKeys;
        std::shared_ptr<KeyNode> values;
        if (const LONG status = service.SubKeysOf(opened, subKeys); status != ERROR_SUCCESS)
            return status;
        if (const LONG status = service.ValuesOf(opened, values); status != ERROR_SUCCESS)
            return status;
        // Names are measured in characters without their terminator, data in bytes; for a longest
        // name of 12 the caller needs a buffer of 13. Without entries the maxima stay 0.
        std::size_t longestKey = 0, longestName = 0, largestData = 0;
        for (std::size_t i = 0; i < subKeys.Count(); ++i)
            longestKey = std::max(longestKey, subKeys.NameAt(i).size());
        for (const auto& value : values->Values()) {
            longestName = std::max(longestName, value.name.size());
            largestData = std::max(largestData, value.data.size());
        }
        if (keyClass && classChars && *classChars > 0)
            keyClass[0] = L'\0';
        const auto set = [](DWORD* out, std::size_t number) {
            if (out)
                *out = static_cast<DWORD>(number);
        };
        set(classChars, 0);
        set(subKeyCount, subKeys.Count());
        set(maxSubKeyChars, longestKey);
        set(maxClassChars, 0);
        set(valueCount, values->Values().size());
        set(maxValueNameChars, longestName);
        set(maxValueBytes, largestData);
        set(securityBytes, 0);
        if (lastWrite)
            *lastWrite = FILETIME{};
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD)
{
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    const bool hasSubKey = !Text(subKey).empty();
    // With a subkey the handle must allow creating keys; without one the value goes into the key
    // itself, which takes the right to set values.
    return OnKey(key, hasSubKey ? KEY_CREATE_SUB_KEY : KEY_SET_VALUE, [&](RegistryService& service, OpenedKey& parent) {
        // The copy is the target when no subkey is named; otherwise CreateSubKey fills it in. No
        // handle is issued for it, so there is none to close.
        OpenedKey target = parent;
        DWORD disposition = 0;
        if (hasSubKey) {
            if (const LONG status = service.CreateSubKey(parent, Text(subKey), KEY_SET_VALUE, target, disposition);
                status != ERROR_SUCCESS)
                return status;
        }
        // The byte count is not used: the text's own length, terminator included, is stored.
        const auto bytes = static_cast<DWORD>((std::wcslen(data) + 1) * sizeof(wchar_t));
        // The empty name is the default value. Where wchar_t has 4 bytes, the text abc gives (3 +
        // 1) * 4 = 16 bytes.
        return SetValue(target, {}, REG_SZ, reinterpret_cast<const BYTE*>(data), bytes);
    });
}

LONG RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* byteCount)
{
    if (data && !byteCount)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, KEY_QUERY_VALUE, [&](RegistryService& service, OpenedKey& parent) {
        OpenedKey target;
        if (const LONG status = service.OpenSubKey(parent, Text(subKey), KEY_QUERY_VALUE, target);
            status != ERROR_SUCCESS)
            return status;
        // A negative size counts as 0; cast directly, -1 would become a huge buffer size.
        DWORD count = byteCount ? static_cast<DWORD>(std::max<LONG>(*byteCount, 0)) : 0;
        auto* buffer = reinterpret_cast<BYTE*>(data);
        // A null count implies a null buffer here, as checked at the start, so CopyData has no
        // size to read.
        LONG status = QueryValue(target, {}, nullptr, buffer, byteCount ? &count : nullptr);
        // A failed open has already returned above, so this applies to the value query alone.
        if (status == ERROR_FILE_NOT_FOUND) {
            // A key without a default value reads as an empty text.
            static const std::vector<BYTE> empty(sizeof(wchar_t), 0);
            status = CopyData(empty, buffer, byteCount ? &count : nullptr);
        }
        // Other errors leave count without a useful size, so the caller's number is kept.
        if (byteCount && (status == ERROR_SUCCESS || status == ERROR_MORE_DATA))
            *byteCount = static_cast<LONG>(count);
        return status;
    });
}
