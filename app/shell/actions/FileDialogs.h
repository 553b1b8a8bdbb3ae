#pragma once
// The file dialogs of the File commands: a "description|patterns|...|" filter
// turned into the dialog's pairs, and the extension of the chosen type put on
// the name the user typed.

#include "platform/base/WinHandles.h"
#include "platform/win/services/DialogServices.h"

#include <string>
#include <vector>

namespace rux::shell {

inline constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
inline constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

// Runs a file dialog over a "description|patterns|...|" filter; the chosen
// path and 1-based filter row, or an empty path when cancelled.
std::wstring AskForFile(bool save, HWND owner, const std::wstring& filter, const std::wstring& defaultExtension,
                        const std::wstring& initialName, DWORD flags, DWORD* filterIndex = nullptr,
                        DWORD initialRow = 1);

// The save dialog over a "description|patterns|...|" filter, asking before a
// file is replaced; the chosen path, empty when cancelled.
std::wstring AskForSaveFile(HWND owner, const std::wstring& filter, const std::wstring& defaultExtension,
                            const std::wstring& initialName);

// The path with the extension of the chosen type: added to a name without one,
// put in place of another offered type's, kept when it is the chosen one's in
// any letter case (then written as the type writes it). A name whose extension
// no type offers ("v1.2 plan") keeps it and gets the chosen one after it.
std::wstring WithTypeExtension(const std::wstring& path, const std::wstring& chosen,
                               const std::vector<std::wstring>& offered);

} // namespace rux::shell
