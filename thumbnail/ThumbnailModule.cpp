// The thumbnail handler's module: its one class object and its registration.

#include "thumbnail/RuxThumbnailHandler.h"
#include "thumbnail/ThumbnailRegistration.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

using rux::thumbnail::RuxThumbnailHandler;

ClassObjectTable& ModuleClasses()
{
    // The table is built on the first call, so it does not depend on the order in which static
    // objects are initialised.
    static ClassObjectTable table{
        {{CLSID_RuxThumbnailHandler, rux::thumbnail::ThumbnailClassDescription, rux::thumbnail::ThumbnailProgId,
          rux::thumbnail::ThumbnailVersionIndependentProgId},
         &CreateClassObject<ClassFactory<RuxThumbnailHandler>>},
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
    // The address of a function in this module picks out the module's own path. The process's path
    // would name the host program that loaded the module and is calling this function.
    return rux::thumbnail::RegisterThumbnailHandler(
        ModulePathContaining(reinterpret_cast<const void*>(&DllRegisterServer)));
}

HRESULT DllUnregisterServer()
{
    return rux::thumbnail::UnregisterThumbnailHandler();
}
