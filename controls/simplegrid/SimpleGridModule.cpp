// The grid's module: its one class object and its registration.

#include "controls/simplegrid/RuxSimpleGridControl.h"
#include "controls/simplegrid/SimpleGridRegistration.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

using rux::simplegrid::RuxSimpleGridControl;

// Every activation request goes through this one table, so it is built on the first call and kept
// for the calls that follow.
ClassObjectTable& ModuleClasses()
{
    // A local static is initialised once, even when two threads ask first together. Its one entry
    // joins the CLSID and both ProgIDs to the function that makes the class factory.
    static ClassObjectTable table{
        {{CLSID_RuxSimpleGridControl, L"RuxSimpleGrid2 Control Class", rux::simplegrid::SimpleGridProgId,
          rux::simplegrid::SimpleGridVersionIndependentProgId},
         &CreateClassObject<ClassFactory<RuxSimpleGridControl>>},
    };
    return table;
}

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return ModuleClasses().GetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    // The address of this function lies inside the library, so the path found is the library's own
    // and not that of the process that loaded it.
    return rux::simplegrid::RegisterSimpleGrid(ModulePathContaining(reinterpret_cast<const void*>(&DllRegisterServer)));
}

HRESULT DllUnregisterServer()
{
    return rux::simplegrid::UnregisterSimpleGrid();
}
