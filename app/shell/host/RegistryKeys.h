#pragma once
// The program's registry keys below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.

namespace rux::shell {

inline constexpr const wchar_t* kProgramKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay";
inline constexpr const wchar_t* kAdaptersKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Adapters";
inline constexpr const wchar_t* kAddinsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Addins";
inline constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Settings";
// Autosave keeps its switch and interval, and one subkey per instance copy, apart from the other settings.
inline constexpr const wchar_t* kAutoSaveKey = L"SOFTWARE\\Rux20\\RuxGanttPro 2\\AutoSave";
inline constexpr const wchar_t* kAutoSaveSettingsKey = L"SOFTWARE\\Rux20\\RuxGanttPro 2\\Settings";

} // namespace rux::shell
