/*
 * Translates between interface pointers and pairs of owner name and id, for the messages of one
 * peer. Writing tells null, a proxy and a local object apart; reading goes by whether the owner is
 * this endpoint. The export table ties the two together: an object added for the peer on writing
 * is what reading checks when the peer sends it back.
 */
#include "platform/bridge/PeerMarshaller.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/RemoteObject.h"

namespace bridge {

HRESULT PeerMarshaller::WriteObject(WireWriter& writer, IUnknown* object, bool asDispatch)
{
    if (object == nullptr) {
        WriteObjectReference(writer, nullptr);
        return S_OK;
    }
    RemoteObject* remote = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IRemoteObject, reinterpret_cast<void**>(&remote)))) {
        // The owner and id are copied first, as the proxy may be gone after the release.
        const ObjectReference reference{remote->Peer(), remote->Id()};
        remote->Release();
        // A reference going back to its own owner needs no hold. Otherwise this waits for the
        // owner's answer, and a failed hold leaves nothing written.
        if (reference.owner != peer_) {
            Request hold;
            hold.operation = Operation::Hold;
            hold.object = reference.id;
            hold.client = peer_;
            Reply reply;
            const HRESULT hr = endpoint_.Ask(reference.owner, hold, reply);
            if (FAILED(hr) || FAILED(reply.result))
                return FAILED(hr) ? hr : reply.result;
        }
        WriteObjectReference(writer, &reference);
        return S_OK;
    }
    const uint64_t id = endpoint_.Exports().Add(object, asDispatch, peer_);
    if (id == 0)
        return E_NOINTERFACE;
    const ObjectReference reference{endpoint_.Name(), id};
    WriteObjectReference(writer, &reference);
    return S_OK;
}

IUnknown* PeerMarshaller::ReadObject(WireReader& reader)
{
    ObjectReference reference;
    if (!ReadObjectReference(reader, reference))
        return nullptr;
    if (reference.owner != endpoint_.Name())
        return endpoint_.Import(reference.owner, reference.id);
    // One of ours coming back: only from a process that holds it.
    if (!endpoint_.Exports().IsHeldBy(reference.id, peer_)) {
        reader.Fail("object " + std::to_string(reference.id) + " is not held by the sender");
        return nullptr;
    }
    // Detach hands the reference over to the caller, who has to release it.
    return endpoint_.Exports().Find(reference.id).Detach();
}

} // namespace bridge
