// The mind-map stand-in's module: the application's class object, and its
// registration under the mind-map program's ProgID when asked.

#include "peers/mindmanager/objects/MindMapApplication.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_MindMapApplication, L"RuxMindMap Application", rux::mindmap::kMindMapProgId,
          rux::mindmap::kMindMapVersionIndependentProgId},
         &CreateClassObject<ClassFactory<rux::mindmap::MindMapApplication>>},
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
