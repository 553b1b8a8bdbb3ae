#pragma once
// The way to class objects served by other processes. Activation itself knows
// only this process; the automation bridge, a layer above it, installs itself
// here and is asked for CLSCTX_LOCAL_SERVER classes. There a single-use class
// object (REGCLS_SINGLEUSE) serves one client, which then has the server
// process to itself; within its own process every registered object serves
// every request.

#include "platform/com/activation/Activation.h"

class ILocalServerBridge {
public:
    virtual ~ILocalServerBridge() = default;
    // The class object of clsid in another process, found running or started;
    // REGDB_E_CLASSNOTREG when the class has no server, CO_E_SERVER_EXEC_FAILURE
    // when its server did not come up.
    virtual HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object) = 0;
    // Offers a class object registered for CLSCTX_LOCAL_SERVER to other processes.
    virtual HRESULT Publish(REFCLSID clsid, IUnknown* classObject, REGCLS flags, DWORD cookie) = 0;
    // Takes back what Publish offered under the cookie; nothing when it offered nothing.
    virtual void Withdraw(DWORD cookie) = 0;
};

// The installed bridge, or null; not owned. Installing null removes it.
void SetLocalServerBridge(ILocalServerBridge* bridge);
ILocalServerBridge* LocalServerBridge();
