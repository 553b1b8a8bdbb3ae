/*
 * Makes objects in another process: CreateInstance sends the request to owner_ and queries the
 * object in the reply for the wanted interface. If the owner is disconnected or no longer offers
 * the class, a server is started, owner_ is switched to it and the request is sent once more.
 */
#include "platform/bridge/RemoteClassFactory.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/ServerStart.h"

namespace bridge {

RemoteClassFactory::RemoteClassFactory(BridgeEndpoint& endpoint, std::string owner, REFCLSID clsid, bool mayRestart)
    : endpoint_(endpoint), owner_(std::move(owner)), clsid_(clsid), mayRestart_(mayRestart)
{
}

HRESULT RemoteClassFactory::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG RemoteClassFactory::Release()
{
    // The count starts at 1 for the creator. The copy is needed because the member no longer
    // exists after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT RemoteClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    HRESULT hr = Create(riid, object);
    if ((hr == RPC_E_DISCONNECTED || hr == CO_E_OBJNOTREG) && mayRestart_) {
        // Cleared before the start, so a failed start uses up the one chance too; hr then still
        // holds the first failure.
        mayRestart_ = false;
        std::string owner;
        if (SUCCEEDED(StartClassServer(endpoint_, clsid_, &owner))) {
            owner_ = owner;
            hr = Create(riid, object);
        }
    }
    return hr;
}

HRESULT RemoteClassFactory::Create(REFIID riid, void** object)
{
    Request create;
    create.operation = Operation::CreateInstance;
    create.clsid = clsid_;
    // The peer is asked for plain IUnknown; riid is queried on the returned object below.
    create.iid = IID_IUnknown;
    Reply reply;
    const HRESULT hr = endpoint_.Ask(owner_, create, reply);
    if (FAILED(hr))
        return hr;
    if (FAILED(reply.result))
        return reply.result;
    // A reply can report success and still carry no object, which the query below could not work
    // on.
    if (reply.value.vt != VT_UNKNOWN || reply.value.punkVal == nullptr)
        return RPC_E_INVALID_DATA;
    return reply.value.punkVal->QueryInterface(riid, object);
}

} // namespace bridge
