/*
 * Describes the snapshot add-in in one record, which the module's entry points use to create,
 * register and unregister its class.
 */
#include "addins/sheets/snapshots/SnapshotsIdentity.h"

#include "interfaces/Snapshots/SnapshotsLibDispatch.h"

namespace rux::sheets {

const rux::addin::AddinModuleIdentity& SnapshotsIdentity()
{
    // Built on the first call and kept until the module ends, so the returned reference stays
    // valid between calls.
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_SnapshotGrid,
        L"SnapshotGrid Class",
        kSnapshotsProgId,
        kSnapshotsVersionIndependentProgId,
        MakeGuid("79CCE956-8B99-495C-98C9-6E84EEC53B57"),
        L"Snapshots",
        L"Snapshots.DLL",
        &SnapshotsLibTypeLibrary,
        L"Snapshot spread sheets",
        L"Adds snapshot spread sheets functionality.",
        1,
    };
    return identity;
}

} // namespace rux::sheets
