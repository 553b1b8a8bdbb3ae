#pragma once
// Object references in the messages exchanged with one peer: this process's
// objects are exported to it, proxies are named by their owner (a third
// process's object is passed on with a Hold, so its owner counts the peer
// before this process lets go), and references read become this process's
// own objects again or proxies.

#include "platform/bridge/VariantWire.h"

#include <string>

namespace bridge {

class BridgeEndpoint;

class PeerMarshaller final : public ObjectMarshaller {
public:
    PeerMarshaller(BridgeEndpoint& endpoint, std::string peer) : endpoint_(endpoint), peer_(std::move(peer)) {}

    HRESULT WriteObject(WireWriter& writer, IUnknown* object, bool asDispatch) override;
    IUnknown* ReadObject(WireReader& reader) override;

private:
    BridgeEndpoint& endpoint_;
    std::string peer_;
};

} // namespace bridge
