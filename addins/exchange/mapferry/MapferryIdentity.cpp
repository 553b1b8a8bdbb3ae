/*
 * Keeps one record that ties the class ID, both ProgIDs, the type library and the Addins entry's
 * texts together; it is built on the first call and handed out by reference from then on.
 */
#include "addins/exchange/mapferry/MapferryIdentity.h"

#include "interfaces/Mapferry/RxuExportMM5LibDispatch.h"

namespace rux::mapferry {

const rux::addin::AddinModuleIdentity& MapferryIdentity()
{
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_RxuExport,
        L"RuxExport Class",
        kMapferryProgId,
        kMapferryVersionIndependentProgId,
        MakeGuid("1ABDB104-0417-4325-833E-57D181D565F4"),
        L"RuxExportMM5",
        L"Mapferry.DLL",
        &RxuExportMM5LibTypeLibrary,
        L"MindManager import and export",
        L"Adds MindManager import and export functionality.",
        1,
    };
    return identity;
}

} // namespace rux::mapferry
