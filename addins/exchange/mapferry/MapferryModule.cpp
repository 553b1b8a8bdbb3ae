// The map add-in's module: its class object and its registration as a class
// and under the main program's Addins key, where the program finds add-ins.

#include "addins/exchange/mapferry/MapferryIdentity.h"
#include "addins/exchange/mapferry/RuxExport.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::addin::RegisterAddinModule;
using rux::addin::UnregisterAddinModule;
using rux::mapferry::MapferryIdentity;
using rux::mapferry::RuxExport;

namespace {

ClassObjectTable& ModuleClasses()
{
    const auto& identity = MapferryIdentity();
    static ClassObjectTable table{
        {{identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId},
         &CreateClassObject<ClassFactory<RuxExport>>},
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
    return RegisterAddinModule(MapferryIdentity(), ModulePathContaining(reinterpret_cast<const void*>(&ModuleClasses)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(MapferryIdentity());
}
