/*
 * Supplies the one identity record that the module's class-object, registration and unregistration
 * calls share.
 */
#include "addins/sheets/tallyup/TallyupIdentity.h"

#include "interfaces/Tallyup/TallyupLibDispatch.h"

namespace rux::sheets {

const rux::addin::AddinModuleIdentity& TallyupIdentity()
{
    // Built on the first call and kept as a static, so the returned reference stays valid after
    // the call.
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_TallyupGrid,
        L"TallyupGrid Class",
        kTallyupProgId,
        kTallyupVersionIndependentProgId,
        MakeGuid("D68AA897-ED9D-4044-AE70-661CC2F8BD63"),
        L"Tallyup",
        L"Tallyup.DLL",
        &TallyupLibTypeLibrary,
        L"Tallyup spread sheet",
        L"Adds Tallyup spread sheet functionality.",
        1,
    };
    return identity;
}

} // namespace rux::sheets
