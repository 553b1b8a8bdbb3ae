/*
 * Reads and writes option values in the registry, opening and closing a key for each call. Reads
 * get their key from OpenForReading, which settles the hive once for the whole read; writes go
 * through WriteValue. The Setting functions are the same calls bound to SettingsKey. No state is
 * kept in between, so the next read sees a changed registry.
 */
#include "common/settings/SettingsStore.h"

#include "platform/registry/Registry.h"

#include <vector>

namespace rux::common {

namespace SettingsStore {

namespace {

// The user's key, or the machine's when the user has none. The machine's key
// is asked for with write rights too, so a machine hive that refuses them
// yields nothing.
HKEY OpenForReading(LPCWSTR subKey)
{
    HKEY key = nullptr;
    // The handle returned belongs to the caller, who closes it after the query.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS)
        return key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, &key) ==
        ERROR_SUCCESS)
        return key;
    return nullptr;
}

void WriteValue(LPCWSTR valueName, DWORD type, const BYTE* data, DWORD byteCount, LPCWSTR subKey)
{
    HKEY key = nullptr;
    // Creating the user's key also affects later reads: OpenForReading then finds it, and values
    // present only in the machine's key of the same path are no longer seen.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, valueName, 0, type, data, byteCount);
    RegCloseKey(key);
}

} // namespace

BOOL ReadDword(LPCWSTR valueName, DWORD& destination, LPCWSTR subKey)
{
    HKEY key = OpenForReading(subKey);
    if (!key)
        return FALSE;
    DWORD type = REG_NONE;
    // The capacity of four bytes makes the query fail on a longer value instead of overrunning the
    // destination.
    DWORD size = sizeof destination;
    const LONG status = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&destination), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_DWORD;
}

BOOL ReadDword(LPCWSTR valueName, LONG& destination, LPCWSTR subKey)
{
    // Seeded with the caller's value, so that when nothing is read the copy back leaves the
    // default as it was.
    DWORD value = static_cast<DWORD>(destination);
    const BOOL found = ReadDword(valueName, value, subKey);
    destination = static_cast<LONG>(value);
    return found;
}

void WriteDword(LPCWSTR valueName, DWORD value, LPCWSTR subKey)
{
    WriteValue(valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value, subKey);
}

std::wstring ReadString(LPCWSTR valueName, LPCWSTR subKey)
{
    HKEY key = OpenForReading(subKey);
    if (!key)
        return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::wstring text;
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Room for every stored byte and a terminator of our own, as stored
        // text need not end in one.
        std::vector<wchar_t> buffer((size + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1, L'\0');
        // The last character is kept out of the capacity and stays zero. With two-byte characters,
        // 7 stored bytes give (7 + 1) / 2 + 1 = 5 characters and a capacity of 8 bytes.
        DWORD capacity = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &capacity) ==
                ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            text = buffer.data();
    }
    RegCloseKey(key);
    return text;
}

void WriteString(LPCWSTR valueName, std::wstring_view text, LPCWSTR subKey)
{
    // A view need not end in a terminator, so the copy supplies the one counted below.
    const std::wstring terminated(text);
    WriteValue(valueName, REG_SZ, reinterpret_cast<const BYTE*>(terminated.c_str()),
               static_cast<DWORD>((terminated.size() + 1) * sizeof(wchar_t)), subKey);
}

BOOL ReadSetting(LPCWSTR valueName, DWORD& destination)
{
    return ReadDword(valueName, destination, SettingsKey);
}

BOOL ReadSetting(LPCWSTR valueName, LONG& destination)
{
    return ReadDword(valueName, destination, SettingsKey);
}

void WriteSetting(LPCWSTR valueName, DWORD value)
{
    WriteDword(valueName, value, SettingsKey);
}

std::wstring ReadSettingString(LPCWSTR valueName)
{
    return ReadString(valueName, SettingsKey);
}

void WriteSettingString(LPCWSTR valueName, std::wstring_view text)
{
    WriteString(valueName, text, SettingsKey);
}

} // namespace SettingsStore

} // namespace rux::common
