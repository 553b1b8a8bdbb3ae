// The project view's module: its class object and its registration as a class and
// under the main program's Addins key, where the program finds add-ins.

#include "addins/skeleton/AddinModule.h"
#include "addins/taskscope/TaskscopeGrid.h"
#include "addins/taskscope/TaskscopeIdentity.h"

using rux::addin::GetAddinClassObject;
using rux::addin::RegisterAddinClass;
using rux::addin::UnregisterAddinModule;
using rux::taskscope::TaskscopeGrid;
using rux::taskscope::TaskscopeIdentity;

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAddinClassObject<TaskscopeGrid>(TaskscopeIdentity(), clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAddinClass<TaskscopeGrid>(TaskscopeIdentity());
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(TaskscopeIdentity());
}
