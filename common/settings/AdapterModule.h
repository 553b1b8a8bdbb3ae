#pragma once
// What a document adapter's module exports, for a module holding one adapter
// class: its class object, and its registration as a class and under the main
// program's Adapters key, where the program looks for adapters. The adapter's
// key is named by its version-independent ProgID. A module file defines the
// four entry points by calling these with its class and registration.

#include "common/settings/AdapterKey.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace rux::common {

template <class Adapter>
HRESULT GetAdapterClassObject(const ClassRegistration& registration, REFCLSID clsid, REFIID riid, void** object)
{
    return SingleClassObjects<Adapter>(registration).GetClassObject(clsid, riid, object);
}

template <class Adapter>
HRESULT RegisterAdapterClass(const ClassRegistration& registration)
{
    const HRESULT hr = SingleClassObjects<Adapter>(registration).RegisterInprocServer();
    return FAILED(hr) ? hr : RegisterAdapterKey(registration.versionIndependentProgId);
}

template <class Adapter>
HRESULT UnregisterAdapterClass(const ClassRegistration& registration)
{
    UnregisterAdapterKey(registration.versionIndependentProgId);
    return SingleClassObjects<Adapter>(registration).UnregisterServer();
}

} // namespace rux::common
