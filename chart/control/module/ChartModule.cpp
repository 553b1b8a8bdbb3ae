// The chart library's module: its class objects and registration.

#include "chart/control/module/ChartClasses.h"

#include "platform/com/activation/ModuleExports.h"

using rux::control::ChartClasses;

// Forwards the library's COM entry points: class lookup and registration go to the shared
// ChartClasses table, the question whether to unload to the current module.
HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return ChartClasses().GetClassObject(clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return ChartClasses().RegisterInprocServer();
}

HRESULT DllUnregisterServer()
{
    return ChartClasses().UnregisterServer();
}
