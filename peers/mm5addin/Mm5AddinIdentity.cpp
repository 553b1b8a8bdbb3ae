/*
 * Supplies the one constant record that describes the add-in's class, names, type library and load
 * behaviour to both the class-object lookup and the registration.
 */
#include "peers/mm5addin/Mm5AddinIdentity.h"

#include "interfaces/RuxMm5GanttDisplay/RuxMm5GanttDisplayLibDispatch.h"

namespace rux::mm5addin {

const rux::addin::AddinModuleIdentity& Mm5AddinIdentity()
{
    // Built on the first call and shared afterwards. The values are matched by position, so their
    // order must follow the fields of AddinModuleIdentity.
    static const rux::addin::AddinModuleIdentity identity{
        CLSID_RuxMm5GanttDisplayAddIn,
        L"RuxMm5GanttDisplayAddIn2 Class",
        kAddinProgId,
        kAddinVersionIndependentProgId,
        MakeGuid("DBC627B3-B8DA-4413-B7BA-4EF81688AA5D"),
        L"RuxMm5GanttDisplay",
        L"RuxMm5GanttDisplay.DLL",
        &RuxMm5GanttDisplayLibTypeLibrary,
        L"RuxGantt 2.0 Linker",
        L"Imports, exports or synchronizes RuxGantt Pro 2 documents with Mindjet MindManager maps.|Kestrelway|"
        L"Copyright (C) Kestrelway. All rights reserved.",
        2,
    };
    return identity;
}

} // namespace rux::mm5addin
