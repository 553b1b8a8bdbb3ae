#pragma once
// The user-sheets module's identities: its class, ProgIDs, AppID, type library
// and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::sheets {

inline constexpr const wchar_t* kFoliosetProgId = L"Folioset.UserlistGrid.1";
inline constexpr const wchar_t* kFoliosetVersionIndependentProgId = L"Folioset.UserlistGrid";

const rux::addin::AddinModuleIdentity& FoliosetIdentity();

} // namespace rux::sheets
