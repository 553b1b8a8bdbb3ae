// The total-cost module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/tallyup/TallyupGrid.h"
#include "addins/sheets/tallyup/TallyupIdentity.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::sheets::TallyupGrid;
using rux::sheets::TallyupIdentity;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<TallyupGrid>(TallyupIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<TallyupGrid>(TallyupIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(TallyupIdentity());
}
