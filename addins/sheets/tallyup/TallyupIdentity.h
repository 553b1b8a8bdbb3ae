#pragma once
// The total-cost module's identities: its class, ProgIDs, AppID, type library
// and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::sheets {

inline constexpr const wchar_t* kTallyupProgId = L"Tallyup.TallyupGrid.1";
inline constexpr const wchar_t* kTallyupVersionIndependentProgId = L"Tallyup.TallyupGrid";

const rux::addin::AddinModuleIdentity& TallyupIdentity();

} // namespace rux::sheets
