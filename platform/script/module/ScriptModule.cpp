// The expression evaluator's module: its class object and registration.

#include "platform/script/ScriptControl.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

// Built on the first call and then shared, so class lookup, registration and unregistration work
// from the same entries. The entry pairs the class's identifiers with the function that creates
// its factory.
ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_ScriptControl, L"Expression evaluator for sheet formulas", ScriptControlProgId,
          ScriptControlVersionIndependentProgId},
         &CreateClassObject<ClassFactory<rux::script::ScriptControl>>},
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
    // The module object answers this, not the class table, which only knows how to create and
    // register.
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
