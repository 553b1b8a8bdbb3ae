#pragma once
// The project export add-in module's identities: its class, ProgIDs, AppID,
// type library and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::planferry {

inline constexpr const wchar_t* kPlanferryProgId = L"Planferry.RuxPlanferry.1";
inline constexpr const wchar_t* kPlanferryVersionIndependentProgId = L"Planferry.RuxPlanferry";

const rux::addin::AddinModuleIdentity& PlanferryIdentity();

} // namespace rux::planferry
