/*
 * Connects a handler to one event interface of a source object and forwards its events with the
 * arguments in natural order. Connect records the interface before advising, QueryInterface
 * answers for it, and Invoke passes events on until Disconnect ends the connection.
 */
#include "app/options/sheetpreview/EventSink.h"

#include "platform/com/connections/ConnectionPointInterfaces.h"

#include <vector>

namespace rux::options {

bool EventSink::Connect(IUnknown* source, REFIID events)
{
    Disconnect();
    CComQIPtr<IConnectionPointContainer> container(source);
    CComPtr<IConnectionPoint> point;
    // Must be set before Advise, during which the source may ask this object for the event
    // interface.
    events_ = events;
    if (!container || FAILED(container->FindConnectionPoint(events, &point)) ||
        FAILED(point->Advise(static_cast<IDispatch*>(this), &cookie_)))
        return false;
    // Set only on success, so Disconnect does nothing after a failed Connect. Source and sink now
    // hold each other until Disconnect breaks the cycle.
    source_ = source;
    return true;
}

void EventSink::Disconnect()
{
    if (!source_)
        return;
    CComQIPtr<IConnectionPointContainer> container(source_);
    CComPtr<IConnectionPoint> point;
    if (container && SUCCEEDED(container->FindConnectionPoint(events_, &point)))
        point->Unadvise(cookie_);
    source_.Release();
    cookie_ = 0;
}

HRESULT EventSink::QueryInterface(REFIID riid, void** object)
{
    // Event interfaces of this kind are called through IDispatch::Invoke, so the IDispatch pointer
    // can stand for them.
    if (object != nullptr && riid == events_ && events_ != IID{}) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return ComObject<IDispatch>::QueryInterface(riid, object);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSink::Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    if (!handler_)
        return S_OK;
    // Held while the handler runs: it may disconnect the sink.
    CComPtr<IDispatch> self(this);
    std::vector<VARIANT> arguments;
    // With three arguments the handler gets rgvarg[2], rgvarg[1], rgvarg[0]. Without arguments the
    // vector stays empty and the count is 0, so a handler must check it before reading.
    if (params != nullptr && params->rgvarg != nullptr)
        arguments.assign(std::make_reverse_iterator(params->rgvarg + params->cArgs),
                         std::make_reverse_iterator(params->rgvarg));
    handler_(event, arguments.data(), UINT(arguments.size()));
    // By-reference answers were written through the pointers; the copies hold nothing of their own.
    return S_OK;
}

} // namespace rux::options
