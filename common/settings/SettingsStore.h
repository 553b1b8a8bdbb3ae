#pragma once
// The program's per-user options in the registry. Reads look in the user's
// hive and fall back to the machine's hive only when the user has no such key
// at all (not value by value); writes always go to the user's hive. Failures
// are never reported: a missing key or value reads as absent, a failed write
// leaves the registry as it was. Callers that need a default put it into the
// destination before reading.

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

namespace rux::common {

namespace SettingsStore {

// The key of the program's options, below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
inline constexpr const wchar_t* SettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Settings";

// TRUE only when a REG_DWORD was read. Another type of at most four bytes is
// still copied into the destination (with FALSE); anything longer leaves it untouched.
BOOL ReadDword(LPCWSTR valueName, DWORD& destination, LPCWSTR subKey);
BOOL ReadDword(LPCWSTR valueName, LONG& destination, LPCWSTR subKey);
void WriteDword(LPCWSTR valueName, DWORD value, LPCWSTR subKey);

// The text of a REG_SZ or REG_EXPAND_SZ value (not expanded); empty otherwise.
std::wstring ReadString(LPCWSTR valueName, LPCWSTR subKey);
void WriteString(LPCWSTR valueName, std::wstring_view text, LPCWSTR subKey);

BOOL ReadSetting(LPCWSTR valueName, DWORD& destination);
BOOL ReadSetting(LPCWSTR valueName, LONG& destination);
void WriteSetting(LPCWSTR valueName, DWORD value);
std::wstring ReadSettingString(LPCWSTR valueName);
void WriteSettingString(LPCWSTR valueName, std::wstring_view text);

} // namespace SettingsStore

} // namespace rux::common
