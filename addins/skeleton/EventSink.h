#pragma once
// One event sink of an add-in: a dispatch sink advised on one source object's
// connection point, handing the events to a handler the add-in owns. The
// cookie reads kNoConnection while the sink is not advised, so a sink is never
// unadvised twice.

#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"

namespace rux::addin {

inline constexpr DWORD kNoConnection = 0xFEFEFEFE;

template <class Events>
class EventSink {
public:
    using Handler = typename DispatchTraits<Events>::Handler;

    EventSink() = default;
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;
    ~EventSink() { Unadvise(); }

    // Advises a new sink over the handler on the source; a sink still advised
    // is unadvised first. The source's failure is returned unchanged.
    HRESULT Advise(IUnknown* source, Handler& handler)
    {
        if (HRESULT hr = Unadvise(); FAILED(hr))
            return hr;
        if (source == nullptr)
            return E_POINTER;
        CComQIPtr<IConnectionPointContainer> container(source);
        if (!container)
            return E_NOINTERFACE;
        CComPtr<IConnectionPoint> point;
        if (HRESULT hr = container->FindConnectionPoint(uuidof<Events>(), &point); FAILED(hr))
            return hr;
        DispatchEventSink<Events>* sink = DispatchEventSink<Events>::Create(handler);
        if (sink == nullptr)
            return E_OUTOFMEMORY;
        DWORD cookie = 0;
        const HRESULT hr = point->Advise(sink, &cookie);
        if (FAILED(hr)) {
            sink->Disconnect();
            sink->Release();
            return hr;
        }
        point_ = point;
        sink_ = sink;
        cookie_ = cookie;
        return S_OK;
    }

    // Unadvises the sink when it is advised; S_OK when it is not. The cookie
    // goes back to kNoConnection and the handler gets no further event, also
    // when the source refuses.
    HRESULT Unadvise()
    {
        if (cookie_ == kNoConnection)
            return S_OK;
        const HRESULT hr = point_->Unadvise(cookie_);
        cookie_ = kNoConnection;
        point_.Release();
        sink_->Disconnect();
        sink_->Release();
        sink_ = nullptr;
        return hr;
    }

    bool IsAdvised() const { return cookie_ != kNoConnection; }
    DWORD Cookie() const { return cookie_; }

private:
    CComPtr<IConnectionPoint> point_;
    DispatchEventSink<Events>* sink_ = nullptr;
    DWORD cookie_ = kNoConnection;
};

} // namespace rux::addin
