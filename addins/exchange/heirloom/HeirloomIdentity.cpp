/*
 * Builds the module's identity table on the first call and hands every caller the same constant
 * object. Class lookup, registration and unregistration all read it, so what is registered under a
 * name is also removed under it.
 */
#include "addins/exchange/heirloom/HeirloomIdentity.h"

#include "interfaces/Heirloom/HeirloomLibDispatch.h"

namespace rux::heirloom {

const rux::addin::AddinModuleIdentity& HeirloomIdentity()
{
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_ImportOldRuxG,
        L"ImportOldRuxG Class",
        kHeirloomProgId,
        kHeirloomVersionIndependentProgId,
        MakeGuid("C794137B-71CE-4B31-9648-85207B3CABD6"),
        L"Heirloom",
        L"Heirloom.DLL",
        &HeirloomLibTypeLibrary,
        L"Rux Gantt 1.x documents import",
        L"Adds Rux Gantt 1.x documents import functionality.",
        1,
    };
    return identity;
}

} // namespace rux::heirloom
