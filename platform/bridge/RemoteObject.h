#pragma once
// An object of another process as this process sees it: one proxy per remote
// object, so its IUnknown is its identity here too. Calls go to the owner and
// wait for the answer (but for those UnansweredCalls lets go); the references
// the owner counted for this process are given back when the proxy goes. Once
// the owner has left the bus every call fails with RPC_E_DISCONNECTED.

#include "platform/bridge/Bridge.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <string>

namespace bridge {

class BridgeEndpoint;

// Asked of an object to learn whether it is a proxy of ours.
inline constexpr IID IID_IRemoteObject = MakeGuid("6F0C1F7A-2B3D-4E85-9A61-52D0C3B8E114");

class RemoteObject final : public IDispatch {
public:
    RemoteObject(BridgeEndpoint& endpoint, std::string peer, uint64_t id);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

    const std::string& Peer() const { return peer_; }
    uint64_t Id() const { return id_; }
    // The owner counted one more reference for this process.
    void CountReceived() { ++received_; }
    // Whether the remote object has the interface (the owner's QueryInterface answer).
    HRESULT AskInterface(REFIID riid);

private:
    BridgeEndpoint& endpoint_;
    std::string peer_;
    uint64_t id_;
    uint64_t received_ = 1;
    ULONG references_ = 1;
};

} // namespace bridge
