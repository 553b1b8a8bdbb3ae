// The version-5 map add-in module: its class object, and its registration as
// a class and under the map program's add-ins key (not the main program's).

#include "addins/skeleton/AddinModule.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "peers/mm5addin/Mm5AddinRegistration.h"
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"

using rux::addin::AddinClassObjects;
using rux::addin::GetAddinClassObject;
using rux::mm5addin::Mm5AddinIdentity;
using rux::mm5addin::RegisterMm5Addin;
using rux::mm5addin::RuxMm5GanttDisplayAddIn;
using rux::mm5addin::UnregisterMm5Addin;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<RuxMm5GanttDisplayAddIn>(Mm5AddinIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterMm5Addin(
        ModulePathContaining(reinterpret_cast<const void*>(&AddinClassObjects<RuxMm5GanttDisplayAddIn>)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterMm5Addin();
}
