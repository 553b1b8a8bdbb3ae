// The ink module: the class objects of the ink overlay and the ink control,
// whose code lives in the platform library, and their registration.

#include "platform/ink/control/InkControl.h"
#include "platform/ink/overlay/InkOverlay.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{rux::ink::CLSID_InkOverlay, L"Ink overlay", nullptr, nullptr},
         &CreateClassObject<ClassFactory<rux::ink::InkOverlay>>},
        {{rux::ink::CLSID_InkControl, L"Gantt Ink control", nullptr, nullptr},
         &CreateClassObject<ClassFactory<rux::ink::InkControl>>},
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
    return ModuleClasses().RegisterInprocServer();
}

HRESULT DllUnregisterServer()
{
    return ModuleClasses().UnregisterServer();
}
