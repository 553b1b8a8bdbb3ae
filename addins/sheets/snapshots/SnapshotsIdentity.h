#pragma once
// The snapshot module's identities: its class, ProgIDs, AppID, type library
// and its entry under the main program's Addins key.

#include "addins/skeleton/AddinRegistration.h"

namespace rux::sheets {

inline constexpr const wchar_t* kSnapshotsProgId = L"Snapshots.SnapshotGrid.1";
inline constexpr const wchar_t* kSnapshotsVersionIndependentProgId = L"Snapshots.SnapshotGrid";

const rux::addin::AddinModuleIdentity& SnapshotsIdentity();

} // namespace rux::sheets
