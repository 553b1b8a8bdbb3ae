#pragma once
// Registration of the version-5 map add-in: its AppID, class and type library,
// and its key under the map program's add-ins key (made anew), which the map
// program loads it by:
//
//   HKLM\SOFTWARE\Mindjet\MindManager\5\AddIns\<versioned ProgID>
//       FriendlyName, Description, CommandLineSafe (DWORD 0), LoadBehavior (DWORD 2)

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::mm5addin {

HRESULT RegisterMm5Addin(const std::wstring& modulePath);
// Removes every key RegisterMm5Addin wrote; S_OK also when nothing was there.
HRESULT UnregisterMm5Addin();

} // namespace rux::mm5addin
