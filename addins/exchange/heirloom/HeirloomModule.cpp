// The version-1 import module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/exchange/heirloom/HeirloomIdentity.h"
#include "addins/exchange/heirloom/ImportOldRuxG.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::heirloom::HeirloomIdentity;
using rux::heirloom::ImportOldRuxG;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<ImportOldRuxG>(HeirloomIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<ImportOldRuxG>(HeirloomIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(HeirloomIdentity());
}
