// The project export add-in's module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/exchange/planferry/PlanferryIdentity.h"
#include "addins/exchange/planferry/RuxPlanferry.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::planferry::PlanferryIdentity;
using rux::planferry::RuxPlanferry;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<RuxPlanferry>(PlanferryIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<RuxPlanferry>(PlanferryIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(PlanferryIdentity());
}
