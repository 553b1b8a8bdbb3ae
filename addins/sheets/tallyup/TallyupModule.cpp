// The total-cost module: its class object and its registration as a class
// and under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/tallyup/TallyupGrid.h"
#include "addins/sheets/tallyup/TallyupIdentity.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::addin::RegisterAddinModule;
using rux::addin::UnregisterAddinModule;
using rux::sheets::TallyupGrid;
using rux::sheets::TallyupIdentity;

namespace {

ClassObjectTable& ModuleClasses()
{
    const auto& identity = TallyupIdentity();
    static ClassObjectTable table{
        {{identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId},
         &CreateClassObject<ClassFactory<TallyupGrid>>},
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
    return RegisterAddinModule(TallyupIdentity(), ModulePathContaining(reinterpret_cast<const void*>(&ModuleClasses)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(TallyupIdentity());
}
