/*
 * Supplies the fixed record under which the user-sheets add-in is registered and its class object
 * looked up; it is built on the first call, and every call returns the same object.
 */
#include "addins/sheets/folioset/FoliosetIdentity.h"

#include "interfaces/Folioset/FoliosetLibDispatch.h"

namespace rux::sheets {

const rux::addin::AddinModuleIdentity& FoliosetIdentity()
{
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_UserlistGrid,
        L"UserlistGrid Class",
        kFoliosetProgId,
        kFoliosetVersionIndependentProgId,
        MakeGuid("F2816B47-84D5-4A13-9133-DF144B1B8344"),
        L"Folioset",
        L"Folioset.DLL",
        &FoliosetLibTypeLibrary,
        L"User spread sheets",
        L"Adds user spread sheets functionality.",
        1,
    };
    return identity;
}

} // namespace rux::sheets
