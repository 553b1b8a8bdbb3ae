#pragma once
// The version-1 import module's identities: its class, ProgIDs, AppID, type
// library and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::heirloom {

inline constexpr const wchar_t* kHeirloomProgId = L"Heirloom.ImportOldRuxG.1";
inline constexpr const wchar_t* kHeirloomVersionIndependentProgId = L"Heirloom.ImportOldRuxG";

const rux::addin::AddinModuleIdentity& HeirloomIdentity();

} // namespace rux::heirloom
