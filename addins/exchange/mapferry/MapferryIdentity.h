#pragma once
// The map add-in module's identities: its class, ProgIDs, AppID, type library
// and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::mapferry {

inline constexpr const wchar_t* kMapferryProgId = L"RuxExportMM5.RuxExport.1";
inline constexpr const wchar_t* kMapferryVersionIndependentProgId = L"RuxExportMM5.RuxExport";

const rux::addin::AddinModuleIdentity& MapferryIdentity();

} // namespace rux::mapferry
