// The snapshot module: its class object and its registration as a class
// and under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/snapshots/SnapshotGrid.h"
#include "addins/sheets/snapshots/SnapshotsIdentity.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::addin::RegisterAddinModule;
using rux::addin::UnregisterAddinModule;
using rux::sheets::SnapshotGrid;
using rux::sheets::SnapshotsIdentity;

namespace {

ClassObjectTable& ModuleClasses()
{
    const auto& identity = SnapshotsIdentity();
    static ClassObjectTable table{
        {{identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId},
         &CreateClassObject<ClassFactory<SnapshotGrid>>},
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
    return RegisterAddinModule(SnapshotsIdentity(), ModulePathContaining(reinterpret_cast<const void*>(&ModuleClasses)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(SnapshotsIdentity());
}
