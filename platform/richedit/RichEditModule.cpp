// The rich-text control's module: its class object and registration.

#include "platform/richedit/control/RichEditControl.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

// The table is a function-local static, built on the first call and then shared by the exports
// below. A class added here is thus created, registered and unregistered from the same entry.
ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_RichEdit, L"Rich-text editor control", RichEditProgId, RichEditVersionIndependentProgId},
         &CreateClassObject<ClassFactory<rux::richedit::RichEditControl>>},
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
    // Asks the module rather than the class table, so this answer never needs the table built.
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
