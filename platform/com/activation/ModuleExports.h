#pragma once
// The four entry points every in-process server library exports, looked up by
// name after the library is loaded. A library defines them like this:
//
//     HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
//     { return ModuleClasses().GetClassObject(clsid, riid, object); }
//     HRESULT DllCanUnloadNow() { return CurrentModule().CanUnloadNow(); }

#include "platform/com/interfaces/Unknown.h"

#define RUX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

RUX_MODULE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
// S_OK when no object and no lock of the library is alive, S_FALSE otherwise.
RUX_MODULE_EXPORT HRESULT DllCanUnloadNow();
RUX_MODULE_EXPORT HRESULT DllRegisterServer();
RUX_MODULE_EXPORT HRESULT DllUnregisterServer();

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID riid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();
