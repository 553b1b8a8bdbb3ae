// The map adapter's module: its class object, and its registration as a class and
// under the main program's Adapters key, where the program looks for adapters.

#include "adapters/mm6/object/RuxMm5Adapter.h"

#include "common/settings/AdapterModule.h"

using rux::common::GetAdapterClassObject;
using rux::common::RegisterAdapterClass;
using rux::common::UnregisterAdapterClass;
using rux::mm6adapter::CLSID_RuxMm6Adapter;
using rux::mm6adapter::RuxMm5Adapter;

namespace {

const ClassRegistration kIdentity{CLSID_RuxMm6Adapter, L"RuxMm6Adapter2 Class", L"RuxGanttDisplay2.Mm6Adapter.1",
                                  rux::mm6adapter::kMm6AdapterProgId};

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAdapterClassObject<RuxMm5Adapter>(kIdentity, clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAdapterClass<RuxMm5Adapter>(kIdentity);
}

HRESULT DllUnregisterServer()
{
    return UnregisterAdapterClass<RuxMm5Adapter>(kIdentity);
}
