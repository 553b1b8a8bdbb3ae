// The spreadsheet control's module: its class object and registration.

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/SpreadPreview.h"

#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace {

ClassObjectTable& ModuleClasses()
{
    // Built on the first call, so the table is ready whichever export the host calls first. Each
    // entry joins a class id, its title and its two ProgIDs to the function that creates the class
    // object.
    static ClassObjectTable table{
        {{CLSID_SpreadSheet, L"Spreadsheet control", SpreadSheetProgId, SpreadSheetVersionIndependentProgId},
         &CreateClassObject<ClassFactory<rux::spread::SpreadControl>>},
        {{CLSID_SpreadPreview, L"Sheet print preview", SpreadPreviewProgId, SpreadPreviewVersionIndependentProgId},
         &CreateClassObject<ClassFactory<rux::spread::SpreadPreview>>},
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
    // Works from the same table as DllGetClassObject, so a class is added in one place for both.
    return ModuleClasses().RegisterInprocServer();
}

HRESULT DllUnregisterServer()
{
    return ModuleClasses().UnregisterServer();
}
