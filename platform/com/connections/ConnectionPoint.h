#pragma once
// One connection point of an object, living inside it (its references are the
// object's). Sinks sit in slots: the cookie of a sink is its slot index + 1, a
// freed slot stays empty until the next Advise takes the first empty slot, and
// firing calls the sinks in slot order. Used from its object's thread.

#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ComObject.h"

#include <cstdint>
#include <limits>
#include <vector>

class ConnectionPoint : public ComEmbeddedObject<IConnectionPoint> {
public:
    static constexpr ULONG Unlimited = std::numeric_limits<ULONG>::max();

    // sinkLimit 1 makes a point for a single sink: a second Advise gives CONNECT_E_ADVISELIMIT.
    ConnectionPoint(IConnectionPointContainer* container, REFIID riid, ULONG sinkLimit = Unlimited);
    ~ConnectionPoint() override;

    HRESULT GetConnectionInterface(IID* riid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // CONNECT_E_CANNOTCONNECT when the sink does not implement the point's interface.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    // CONNECT_E_NOCONNECTION for a cookie that names no connected sink.
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    const IID& InterfaceId() const noexcept { return iid_; }
    ULONG ConnectionCount() const noexcept { return connected_; }
    // Counts the connections made and ended: while it stays, every slot holds
    // the sink it held, so a caller may keep what it learnt about each.
    std::uint64_t Changes() const noexcept { return changes_; }
    std::size_t SlotCount() const noexcept { return slots_.size(); }
    // The sink in the slot (the point's interface, held by the connection), or null when the slot is empty.
    IUnknown* SlotSink(std::size_t index) const noexcept { return slots_[index]; }

    // Calls call(Sink*) for every connected sink, in slot order, and gives the
    // last sink's result (S_OK when none was called). The number of slots is
    // read once, empty slots are skipped and each sink is held while called,
    // so sinks may connect and disconnect (themselves too) from inside the call.
    // Sink must be the point's interface (or IUnknown).
    template <class Sink = IUnknown, class Call>
    HRESULT ForEachSink(Call&& call)
    {
        const std::size_t slotCount = slots_.size();
        HRESULT result = S_OK;
        for (std::size_t index = 0; index < slotCount && index < slots_.size(); ++index) {
            CComPtr<IUnknown> sink = slots_[index];
            if (sink)
                result = call(static_cast<Sink*>(static_cast<void*>(sink.p)));
        }
        return result;
    }

    // Raises an event of a dispatch event interface: IDispatch::Invoke of every
    // sink with the DISPID, the arguments as given and no result.
    HRESULT FireDispatch(DISPID dispId, DISPPARAMS* params);

private:
    IID iid_;
    ULONG sinkLimit_;
    ULONG connected_ = 0;
    std::uint64_t changes_ = 0;
    // Each slot holds a reference on the sink's implementation of iid_, or is empty.
    std::vector<IUnknown*> slots_;
};
