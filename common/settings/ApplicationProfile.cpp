/*
 * Maps section and entry names to registry values in the user's hive. The typed getters go through
 * Query, which accepts only the wanted registry type, and the typed setters go through Write,
 * which creates the section's key on demand. Deletions bypass both and are reached through
 * WriteProfileString with a null argument. Keys are opened and closed within each call, so an
 * object holds nothing but its key path.
 */
#include "common/settings/ApplicationProfile.h"

#include "platform/registry/Registry.h"

#include <cstring>

namespace rux::common {

ApplicationProfile::ApplicationProfile(std::wstring registryKey, std::wstring applicationName)
    : applicationKey_(L"Software\\" + registryKey + L"\\" + applicationName)
{
}

std::wstring ApplicationProfile::SectionKey(LPCWSTR section) const
{
    return applicationKey_ + L"\\" + (section ? section : L"");
}

BOOL ApplicationProfile::Query(LPCWSTR section, LPCWSTR entry, DWORD wantedType, std::vector<BYTE>& data) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query asks only for type and size, so a value of the wrong type is refused before
    // data is touched.
    LONG status = RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == wantedType) {
        data.assign(size, 0);
        status = RegQueryValueExW(key, entry, nullptr, &type, data.data(), &size);
        // The second query reports the bytes really read, which may be fewer if the value shrank
        // in between; if it grew, the query fails and the result is FALSE.
        data.resize(size);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == wantedType;
}

BOOL ApplicationProfile::Write(LPCWSTR section, LPCWSTR entry, DWORD type, const BYTE* data, DWORD byteCount) const
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const LONG status = RegSetValueExW(key, entry, 0, type, data, byteCount);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

UINT ApplicationProfile::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) const
{
    std::vector<BYTE> data;
    DWORD value = 0;
    // The size is checked too, as the registry does not force a REG_DWORD to hold four bytes.
    if (!Query(section, entry, REG_DWORD, data) || data.size() != sizeof value)
        return static_cast<UINT>(defaultValue);
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

BOOL ApplicationProfile::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) const
{
    const auto stored = static_cast<DWORD>(value);
    return Write(section, entry, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
}

std::wstring ApplicationProfile::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) const
{
    std::vector<BYTE> data;
    if (!Query(section, entry, REG_SZ, data))
        return defaultValue ? defaultValue : L"";
    // Stored text need not end in a terminator; it ends at the first one it has.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    // The division above drops an incomplete last character, so the copy stays within data.
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

BOOL ApplicationProfile::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) const
{
    // The entry is tested first, so a null entry removes the section whatever value holds. A
    // section already missing counts as success.
    if (!entry) {
        const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, SectionKey(section).c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    if (!value) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return TRUE;
        const LONG status = RegDeleteValueW(key, entry);
        RegCloseKey(key);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring text(value);
    // The byte count includes the terminator: "ab" is stored as three characters.
    return Write(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

BOOL ApplicationProfile::GetProfileBinary(LPCWSTR section, LPCWSTR entry, std::vector<BYTE>& data) const
{
    // Query leaves data alone when the key is missing or the type differs, so old content is
    // cleared here.
    data.clear();
    return Query(section, entry, REG_BINARY, data);
}

BOOL ApplicationProfile::WriteProfileBinary(LPCWSTR section, LPCWSTR entry, const std::vector<BYTE>& data) const
{
    return Write(section, entry, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

} // namespace rux::common
