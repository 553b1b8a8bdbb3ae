/*
 * Supplies the one identity record that the module's class lookup, registration and unregistration
 * share, so all three work from the same identifiers.
 */
#include "addins/exchange/planferry/PlanferryIdentity.h"

#include "interfaces/Planferry/PlanferryLibDispatch.h"

namespace rux::planferry {

const rux::addin::AddinModuleIdentity& PlanferryIdentity()
{
    // Built on the first call; later calls return a reference to the same object.
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_RuxPlanferry,
        L"RuxPlanferry Class",
        kPlanferryProgId,
        kPlanferryVersionIndependentProgId,
        MakeGuid("3E1113D3-BD35-4E46-AA2C-6E482BACEFAA"),
        L"Planferry",
        L"Planferry.DLL",
        &PlanferryLibTypeLibrary,
        L"Microsoft Project export",
        L"Adds Microsoft Project export functionality.",
        1,
    };
    return identity;
}

} // namespace rux::planferry
