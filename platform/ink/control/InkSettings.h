#pragma once
// The program's settings the ink control reads and writes itself, under the
// per-user settings key.

#include <string>

namespace rux::ink {

inline constexpr const wchar_t* kNotesBackgroundSetting = L"TopicNotesBackgroundFile";

std::wstring ReadInkSetting(const wchar_t* name);
void WriteInkSetting(const wchar_t* name, const std::wstring& value);

} // namespace rux::ink
