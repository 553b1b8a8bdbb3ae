// The adapter's module: its class object, and its registration as a class and
// under the main program's Adapters key, where the program looks for adapters.

#include "adapters/xml/RuxXmlAdapter.h"

#include "common/settings/AdapterKey.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

using rux::common::RegisterAdapterKey;
using rux::common::UnregisterAdapterKey;
using rux::xmladapter::CLSID_RuxXmlAdapter;
using rux::xmladapter::RuxXmlAdapter;

namespace {

constexpr const wchar_t* kProgId = L"RuxGanttDisplay2.XmlAdapter";

ClassObjectTable& ModuleClasses()
{
    static ClassObjectTable table{
        {{CLSID_RuxXmlAdapter, L"RuxXmlAdapter2 Class", L"RuxGanttDisplay2.XmlAdapter.1", kProgId},
         &CreateClassObject<ClassFactory<RuxXmlAdapter>>},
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
