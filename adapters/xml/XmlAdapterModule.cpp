// The adapter's module: its class object, and its registration as a class and
// under the main program's Adapters key, where the program looks for adapters.

#include "adapters/xml/RuxXmlAdapter.h"

#include "common/settings/AdapterModule.h"

using rux::common::GetAdapterClassObject;
using rux::common::RegisterAdapterClass;
using rux::common::UnregisterAdapterClass;
using rux::xmladapter::CLSID_RuxXmlAdapter;
using rux::xmladapter::RuxXmlAdapter;

namespace {

const ClassRegistration kIdentity{CLSID_RuxXmlAdapter, L"RuxXmlAdapter2 Class", L"RuxGanttDisplay2.XmlAdapter.1",
                                  L"RuxGanttDisplay2.XmlAdapter"};

} // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    return GetAdapterClassObject<RuxXmlAdapter>(kIdentity, clsid, riid, object);
}

HRESULT DllCanUnloadNow()
{
    return CurrentModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return RegisterAdapterClass<RuxXmlAdapter>(kIdentity);
}

HRESULT DllUnregisterServer()
{
    return UnregisterAdapterClass<RuxXmlAdapter>(kIdentity);
}
