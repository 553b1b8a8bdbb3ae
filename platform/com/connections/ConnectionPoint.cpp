/*
 * Keeps the sinks connected to one event interface and hands events to them. Advise trades the
 * caller's object for a pointer to the point's interface and stores it, with its reference, in a
 * slot; Unadvise or the destructor gives that reference up. The slots and the counters change
 * together, and a sink is released only after they have, because its release can run code that
 * calls back into the point.
 */
#include "platform/com/connections/ConnectionPoint.h"

#include "platform/com/objects/SnapshotEnumerator.h"

#include <algorithm>
#include <utility>

namespace {

// A connection as the enumerator keeps it. It holds its own reference, so a listed sink outlives a
// later Unadvise.
struct Connection {
    CComPtr<IUnknown> sink;
    DWORD cookie;
};

struct ConnectionCopy {
    static HRESULT Out(const Connection& stored, CONNECTDATA* item)
    {
        item->dwCookie = stored.cookie;
        return stored.sink.CopyTo(&item->pUnk);
    }
    // Undoes Out. The pointer is nulled so that clearing an item twice releases it once.
    static void Clear(CONNECTDATA* item)
    {
        if (item->pUnk != nullptr)
            item->pUnk->Release();
        item->pUnk = nullptr;
    }
};

using ConnectionEnumerator = SnapshotEnumerator<IEnumConnections, CONNECTDATA, Connection, ConnectionCopy>;

} // namespace

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, REFIID riid, ULONG sinkLimit)
    : ComEmbeddedObject(container), iid_(riid), sinkLimit_(sinkLimit)
{
}

ConnectionPoint::~ConnectionPoint()
{
    // The slots are emptied first: a sink that goes away may try to disconnect.
    std::vector<IUnknown*> sinks = std::exchange(slots_, {});
    connected_ = 0;
    for (IUnknown* sink : sinks)
        if (sink != nullptr)
            sink->Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* riid)
{
    if (riid == nullptr)
        return E_POINTER;
    *riid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (container == nullptr)
        return E_POINTER;
    return Owner()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie != nullptr)
        *cookie = 0;
    if (sink == nullptr || cookie == nullptr)
        return E_POINTER;
    IUnknown* implementation = nullptr;
    // The query tests for the interface and also supplies the reference the slot will own, so no
    // AddRef follows. It also makes the cast to the sink type in ForEachSink valid.
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&implementation))) || implementation == nullptr)
        return CONNECT_E_CANNOTCONNECT;
    // This comes after the interface test, so an unsuitable sink gets CONNECT_E_CANNOTCONNECT even
    // when the point is full.
    if (connected_ >= sinkLimit_) {
        implementation->Release();
        return CONNECT_E_ADVISELIMIT;
    }
    // With slots {a, null, c} the new sink takes index 1 and gets cookie 2. Without a gap the
    // vector grows by one.
    auto slot = std::find(slots_.begin(), slots_.end(), nullptr);
    if (slot == slots_.end())
        slot = slots_.insert(slot, nullptr);
    *slot = implementation;
    ++connected_;
    ++changes_;
    *cookie = DWORD(slot - slots_.begin()) + 1;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    // Cookie 0 has to be ruled out first, since cookie - 1 would wrap around.
    if (cookie == 0 || cookie > slots_.size() || slots_[cookie - 1] == nullptr)
        return CONNECT_E_NOCONNECTION;
    // The slot is emptied, not erased, because erasing would shift the later sinks away from their
    // cookies.
    IUnknown* sink = std::exchange(slots_[cookie - 1], nullptr);
    --connected_;
    ++changes_;
    sink->Release();
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections == nullptr)
        return E_POINTER;
    ConnectionEnumerator::Items items;
    items.reserve(connected_);
    for (std::size_t index = 0; index < slots_.size(); ++index)
        if (slots_[index] != nullptr)
            items.push_back({slots_[index], DWORD(index + 1)});
    return ConnectionEnumerator::Create(std::move(items), connections);
}

HRESULT ConnectionPoint::FireDispatch(DISPID dispId, DISPPARAMS* params)
{
    return ForEachSink<IDispatch>([&](IDispatch* sink) {
        return sink->Invoke(dispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    });
}
