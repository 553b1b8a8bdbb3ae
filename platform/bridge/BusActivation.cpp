// The bridge as activation's way to local servers: installed when the
// platform library is loaded, connected to the bus on first use.

#include "platform/bridge/Bridge.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/bridge/RemoteClassFactory.h"
#include "platform/bridge/ServerStart.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/LocalServerBridge.h"

#include <QtDBus/QDBusConnectionInterface>

namespace bridge {

namespace {

class BusActivation final : public ILocalServerBridge {
public:
    // Looks for a process that already owns the class's bus name and starts the server only if
    // there is none.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object) override
    {
        BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
        // Without a bus the error still tells the cases apart: a class with a LocalServer32 key
        // exists but cannot be run, any other is not registered.
        if (endpoint == nullptr)
            return ClassesRootKeys::KeyExists(ClassesRootKeys::ClassKeyPath(clsid, L"LocalServer32"))
                       ? CO_E_SERVER_EXEC_FAILURE
                       : REGDB_E_CLASSNOTREG;
        const auto running = endpoint->Connection().interface()->serviceOwner(ClassBusName(clsid));
        // A failed query leaves the owner empty and is treated like a server that is not running.
        std::string owner = running.isValid() ? running.value().toStdString() : std::string();
        const bool started = owner.empty();
        if (started) {
            const HRESULT hr = StartClassServer(*endpoint, clsid, &owner);
            if (FAILED(hr))
                return hr;
        }
        // The last argument is true when the server was found running, false when this call
        // started it.
        auto* factory = new RemoteClassFactory(*endpoint, owner, clsid, !started);
        const HRESULT hr = factory->QueryInterface(riid, object);
        // Drops the creation reference: after a successful QueryInterface the caller's keeps the
        // factory alive, after a failed one this frees it.
        factory->Release();
        return hr;
    }

    HRESULT Publish(REFCLSID clsid, IUnknown* classObject, REGCLS flags, DWORD cookie) override
    {
        BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
        return endpoint ? endpoint->Classes().Publish(clsid, classObject, flags, cookie) : CO_E_SERVER_EXEC_FAILURE;
    }

    void Withdraw(DWORD cookie) override
    {
        if (BridgeEndpoint* endpoint = BridgeEndpoint::Instance())
            endpoint->Classes().Withdraw(cookie);
    }
};

// Must stay above the installer: objects in one file are destroyed in reverse order, so the
// pointer is taken back while this one still exists.
BusActivation activation;

struct Installer {
    Installer() { SetLocalServerBridge(&activation); }
    ~Installer() { SetLocalServerBridge(nullptr); }
} installer;

} // namespace

// Asking is enough to connect: Instance() makes the connection if there is none yet. The getters
// below do the same and return empty or 0 without an endpoint.
bool Connected()
{
    return BridgeEndpoint::Instance() != nullptr;
}

std::string UniqueName()
{
    BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
    return endpoint ? endpoint->Name() : std::string();
}

size_t ExportedObjectCount()
{
    BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
    return endpoint ? endpoint->Exports().Count() : 0;
}

uint64_t CallsSent()
{
    BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
    return endpoint ? endpoint->CallsSent() : 0;
}

uint64_t CallsWaitedFor()
{
    BridgeEndpoint* endpoint = BridgeEndpoint::Instance();
    return endpoint ? endpoint->CallsWaitedFor() : 0;
}

} // namespace bridge
