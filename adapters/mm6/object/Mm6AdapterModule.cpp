// The map adapter's module: its class object, and its registration as a class and
// under the main program's Adapters key, where the program looks for adapters.

#include "adapters/mm6/object/RuxMm5Adapter.h"

#include "common/settings/AdapterKey.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::common::RegisterAdapterKey;
using rux::common::UnregisterAdapterKey;
using rux::mm6adapter::CLSID_RuxMm6Adapter;
using rux::mm6adapter::RuxMm5Adapter;

namespace {

constexpr const wchar_t* kProgId = rux::mm6adapter::kMm6AdapterProgId;

ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_RuxMm6Adapter, L"RuxMm6Adapter2 Class", L"RuxGanttDisplay2.Mm6Adapter.1", kProgId},
         &CreateClassObject<ClassFactory<RuxMm5Adapter>>},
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
    const HRESULT hr = ModuleClasses().RegisterInprocServer();
    return FAILED(hr) ? hr : RegisterAdapterKey(kProgId);
}

HRESULT DllUnregisterServer()
{
    UnregisterAdapterKey(kProgId);
    return ModuleClasses().UnregisterServer();
}
