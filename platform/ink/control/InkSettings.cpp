/*
 * Reads and writes named text settings in the registry. Reading tries the user's key and falls
 * back to the machine-wide one when the value is missing, empty or not a plain string; writing
 * touches only the user's key. Failures are silent: a read gives an empty string.
 */
#include "platform/ink/control/InkSettings.h"

#include "platform/registry/Registry.h"

#include <vector>

namespace rux::ink {

namespace {

constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Settings";

std::wstring ReadFrom(HKEY root, const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return L"";
    DWORD type = 0;
    DWORD size = 0;
    std::wstring value;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
        // The extra character ends the text even if the stored value has no terminator: 10 bytes
        // give 5 + 1 characters.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) == ERROR_SUCCESS)
            value = buffer.data();
    }
    RegCloseKey(key);
    return value;
}

} // namespace

std::wstring ReadInkSetting(const wchar_t* name)
{
    std::wstring value = ReadFrom(HKEY_CURRENT_USER, name);
    return value.empty() ? ReadFrom(HKEY_LOCAL_MACHINE, name) : value;
}

void WriteInkSetting(const wchar_t* name, const std::wstring& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminator, so "None" is stored as 10.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

} // namespace rux::ink
