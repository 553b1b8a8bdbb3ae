/*
 * Answers, in the process that owns them, the calls other processes make on connection point
 * containers and connection points. ServeConnectionCall picks these calls out by DISPID, asks the
 * object for the matching interface and hands over to ServeFind or ServePoint, which leave the
 * outcome in reply.result and what is returned in reply.value. For Advise, SinkForPoint first
 * decides whether the point gets the sink itself or a CrossingSink, which answers to the point's
 * interface and forwards the dispatch calls to the other process.
 */
#include "platform/bridge/ConnectionPointCalls.h"

#include "platform/bridge/RemoteObject.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>

namespace bridge {

namespace {

// A sink of another process as the owner's point sees it: its IDispatch
// answers the point's interface as well.
class CrossingSink final : public IDispatch {
public:
    // Starts with one reference, which belongs to whoever calls new; remote_ keeps the sink's
    // proxy alive as long as the wrapper lives.
    CrossingSink(IDispatch* remote, REFIID iid) : remote_(remote), iid_(iid) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // IUnknown is answered here too, so the point sees the wrapper as an object of its own.
        // Any other interface comes from the remote object and is not tied to this wrapper's
        // count.
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != iid_)
            return remote_->QueryInterface(riid, object);
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        // The count is kept in a local because references_ is gone once the object deletes itself.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return remote_->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override
    {
        return remote_->GetTypeInfo(index, lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        return remote_->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        return remote_->Invoke(id, riid, lcid, flags, params, result, exception, argError);
    }

private:
    CComPtr<IDispatch> remote_;
    IID iid_;
    ULONG references_ = 1;
};

// The one argument of a connection call, or null when there is not exactly one of that type.
VARIANT* OnlyArgument(Request& request, VARTYPE type)
{
    if (request.arguments.size() != 1 || request.arguments[0].vt != type)
        return nullptr;
    return &request.arguments[0];
}

void ServeFind(IConnectionPointContainer* container, Request& request, Reply& reply)
{
    IID iid{};
    const VARIANT* text = OnlyArgument(request, VT_BSTR);
    // Text that is no GUID is refused here, before the container is asked.
    if (text == nullptr || text->bstrVal == nullptr || FAILED(IIDFromString(text->bstrVal, &iid))) {
        reply.result = E_INVALIDARG;
        return;
    }
    CComPtr<IConnectionPoint> point;
    reply.result = container->FindConnectionPoint(iid, &point);
    // The value is filled only when there is a point: success without one leaves the reply without
    // an object, which the proxy's TakeObject reads as null.
    if (SUCCEEDED(reply.result) && point) {
        reply.value.vt = VT_UNKNOWN;
        reply.value.punkVal = point.Detach();
    }
}

// The sink as the point should see it: an object of this process as it is,
// another process's wrapped when its owner says it has the point's interface.
HRESULT SinkForPoint(IConnectionPoint* point, IDispatch* sink, CComPtr<IUnknown>& forPoint)
{
    IID iid{};
    HRESULT hr = point->GetConnectionInterface(&iid);
    if (FAILED(hr))
        return hr;
    // Having IRemoteObject is what marks a sink as another process's; without it the sink lives
    // here and the point can query it directly.
    RemoteObject* remote = nullptr;
    if (FAILED(sink->QueryInterface(IID_IRemoteObject, reinterpret_cast<void**>(&remote)))) {
        forPoint = sink;
        return S_OK;
    }
    // The owner of the sink is asked before wrapping, because CrossingSink itself says yes to iid
    // without checking.
    hr = remote->AskInterface(iid);
    remote->Release();
    // A lost process stays recognisable as RPC_E_DISCONNECTED; any other failure becomes the error
    // Advise gives for a sink of the wrong kind.
    if (FAILED(hr))
        return hr == RPC_E_DISCONNECTED ? hr : CONNECT_E_CANNOTCONNECT;
    // Attach takes over the reference the wrapper is born with; a plain assignment would add a
    // second one that nobody releases.
    forPoint.Attach(new CrossingSink(sink, iid));
    return S_OK;
}

void ServeAdvise(IConnectionPoint* point, Request& request, Reply& reply)
{
    const VARIANT* sink = OnlyArgument(request, VT_DISPATCH);
    if (sink == nullptr || sink->pdispVal == nullptr) {
        // A missing or wrongly typed argument is E_INVALIDARG, a VT_DISPATCH argument holding null
        // is E_POINTER.
        reply.result = sink == nullptr ? E_INVALIDARG : E_POINTER;
        return;
    }
    CComPtr<IUnknown> forPoint;
    reply.result = SinkForPoint(point, sink->pdispVal, forPoint);
    DWORD cookie = 0;
    if (SUCCEEDED(reply.result))
        reply.result = point->Advise(forPoint, &cookie);
    // The cookie travels as a signed number with the same bits: 0xFFFFFFFF goes out as -1 and
    // PointProxy casts it back. After a failure before Advise it is 0.
    reply.value.vt = VT_I4;
    reply.value.lVal = LONG(cookie);
}

void ServePoint(IConnectionPoint* point, Request& request, Reply& reply)
{
    switch (request.dispid) {
    case kConnectionInterface: {
        IID iid{};
        reply.result = point->GetConnectionInterface(&iid);
        if (SUCCEEDED(reply.result))
            reply.value = CComVariant(GuidToString(iid).c_str());
        return;
    }
    case kConnectionPointContainer: {
        CComPtr<IConnectionPointContainer> container;
        reply.result = point->GetConnectionPointContainer(&container);
        if (SUCCEEDED(reply.result) && container) {
            reply.value.vt = VT_UNKNOWN;
            reply.value.punkVal = container.Detach();
        }
        return;
    }
    case kAdvise: ServeAdvise(point, request, reply); return;
    // Only kUnadvise gets here: ServeConnectionCall has checked the range and sent
    // kFindConnectionPoint elsewhere.
    default: {
        const VARIANT* cookie = OnlyArgument(request, VT_I4);
        reply.result = cookie == nullptr ? E_INVALIDARG : point->Unadvise(DWORD(cookie->lVal));
        return;
    }
    }
}

} // namespace

// True means the call was one of the bridge's own, even when it failed; the caller must then not
// pass it on to the object's IDispatch.
bool ServeConnectionCall(IUnknown* object, Request& request, Reply& reply)
{
    // The ids run downwards from kFindConnectionPoint to kUnadvise, four below it, so the larger
    // number is the upper bound. An id one above the first or five below it is turned away.
    if (request.dispid > kFindConnectionPoint || request.dispid < kUnadvise)
        return false;
    if (request.dispid == kFindConnectionPoint) {
        CComPtr<IConnectionPointContainer> container;
        reply.result = object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        if (SUCCEEDED(reply.result))
            ServeFind(container, request, reply);
        return true;
    }
    CComPtr<IConnectionPoint> point;
    reply.result = object->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(&point));
    if (SUCCEEDED(reply.result))
        ServePoint(point, request, reply);
    return true;
}

} // namespace bridge
