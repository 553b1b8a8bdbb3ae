// The user-sheets module: its class object and its registration as a class
// and under the main program's Addins key, where the program finds add-ins.

#include "addins/sheets/folioset/UserlistGrid.h"
#include "addins/sheets/folioset/FoliosetIdentity.h"

#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::addin::RegisterAddinModule;
using rux::addin::UnregisterAddinModule;
using rux::sheets::UserlistGrid;
using rux::sheets::FoliosetIdentity;

namespace {

ClassObjectTable& ModuleClasses()
{
    const auto& identity = FoliosetIdentity();
    static ClassObjectTable table{
        {{identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId},
         &CreateClassObject<ClassFactory<UserlistGrid>>},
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
    return RegisterAddinModule(FoliosetIdentity(), ModulePathContaining(reinterpret_cast<const void*>(&ModuleClasses)));
}

HRESULT DllUnregisterServer()
{
    return UnregisterAddinModule(FoliosetIdentity());
}
