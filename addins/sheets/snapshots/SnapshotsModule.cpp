// The snapshot module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/snapshots/SnapshotGrid.h"
#include "addins/sheets/snapshots/SnapshotsIdentity.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::sheets::SnapshotGrid;
using rux::sheets::SnapshotsIdentity;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<SnapshotGrid>(SnapshotsIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<SnapshotGrid>(SnapshotsIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(SnapshotsIdentity());
}
