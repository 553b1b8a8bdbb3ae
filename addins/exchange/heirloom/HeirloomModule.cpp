// The version-1 import module: its class object and its registration as a class
// and under the main program's Addins key, where the program finds add-ins.

#include "addins/exchange/heirloom/HeirloomIdentity.h"
#include "addins/exchange/heirloom/ImportOldRuxG.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::addin::RegisterAddinModule;
using rux::addin::UnregisterAddinModule;
using rux::heirloom::HeirloomIdentity;
using rux::heirloom::ImportOldRuxG;

namespace {

ClassObjectTable& ModuleClasses()
{
    const auto& identity = HeirloomIdentity();
    static ClassObjectTable table{
        {{identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId},
         &CreateClassObject<ClassFactory<ImportOldRuxG>>},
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
    return RegisterAddinModule(HeirloomIdentity(), ModulePathContaining(reinterpret_cast<const void*>(&ModuleClasses)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(HeirloomIdentity());
}
