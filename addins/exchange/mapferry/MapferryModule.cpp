// The map add-in's module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/exchange/mapferry/MapferryIdentity.h"
#include "addins/exchange/mapferry/RuxExport.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::mapferry::MapferryIdentity;
using rux::mapferry::RuxExport;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<RuxExport>(MapferryIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<RuxExport>(MapferryIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(MapferryIdentity());
}
