// The user-sheets module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/folioset/FoliosetIdentity.h"
#include "addins/sheets/folioset/UserlistGrid.h"
#include "addins/skeleton/AddinModule.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::sheets::FoliosetIdentity;
using rux::sheets::UserlistGrid;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<UserlistGrid>(FoliosetIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<UserlistGrid>(FoliosetIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(FoliosetIdentity());
}
