// The client side of connection points across processes: proxies that turn
// the container's and the point's calls into calls by the bridge's own DISPIDs.

#include "platform/bridge/ConnectionPointCalls.h"

#include "platform/bridge/Bridge.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"

namespace bridge {

namespace {

// What both proxies share: the remote object, its identity, and the counting.
template <typename Interface>
class ConnectionProxy : public Interface {
public:
    // The new proxy has one reference, the creator's, and holds its own reference to the remote
    // object until it is deleted.
    explicit ConnectionProxy(IDispatch* remote) : remote_(remote) {}
    virtual ~ConnectionProxy() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // Only the proxied interface is answered here, since the remote object's IDispatch cannot
        // stand in for its methods.
        if (riid == Interface::iid) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        // Everything else, IUnknown first, is the remote object's own: one identity.
        return remote_->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Calls the remote object by one of the bridge's DISPIDs.
    HRESULT Call(DISPID dispid, VARIANT* argument, VARIANT* result)
    {
        // Without an argument the count is 0, which the owner needs to see: OnlyArgument there
        // refuses anything but exactly one value.
        return DispatchCall(remote_, dispid, DISPATCH_METHOD, argument, argument != nullptr ? 1 : 0, result);
    }
    // A returned object under interface iid; null (S_OK) for no object.
    static HRESULT TakeObject(CComVariant& result, REFIID iid, void** object)
    {
        // Leaves *object alone when no object came back, so callers must set it to null first. An
        // empty result or a null VT_UNKNOWN gives S_OK, a VT_I4 gives RPC_E_INVALID_DATA. Reading
        // punkVal also suits VT_DISPATCH, as the union's pointers share their place and IDispatch
        // derives from IUnknown. The QueryInterface adds the caller's reference; the one in result
        // goes with result.
        if ((result.vt != VT_UNKNOWN && result.vt != VT_DISPATCH) || result.punkVal == nullptr)
            return result.vt == VT_EMPTY || result.vt == VT_UNKNOWN || result.vt == VT_DISPATCH ? S_OK
                                                                                                : RPC_E_INVALID_DATA;
        return result.punkVal->QueryInterface(iid, object);
    }

private:
    CComPtr<IDispatch> remote_;
    ULONG references_ = 1;
};

class ContainerProxy final : public ConnectionProxy<IConnectionPointContainer> {
public:
    using ConnectionProxy::ConnectionProxy;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        // The out pointer is cleared even though enumerating is not offered, so a caller that
        // ignores the error finds null.
        if (points != nullptr)
            *points = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override
    {
        if (point == nullptr)
            return E_POINTER;
        *point = nullptr;
        // The IID goes as text because ServeFind takes one VT_BSTR and parses it back with
        // IIDFromString.
        CComVariant iid(GuidToString(riid).c_str());
        CComVariant result;
        const HRESULT hr = Call(kFindConnectionPoint, &iid, &result);
        if (FAILED(hr))
            return hr;
        return TakeObject(result, IID_IConnectionPoint, reinterpret_cast<void**>(point));
    }
};

class PointProxy final : public ConnectionProxy<IConnectionPoint> {
public:
    using ConnectionProxy::ConnectionProxy;

    HRESULT GetConnectionInterface(IID* riid) override
    {
        if (riid == nullptr)
            return E_POINTER;
        CComVariant result;
        HRESULT hr = Call(kConnectionInterface, nullptr, &result);
        // The answer comes from another process, so its type and its text are both checked; text
        // that is no GUID fails in IIDFromString.
        if (SUCCEEDED(hr))
            hr = result.vt == VT_BSTR && result.bstrVal != nullptr ? IIDFromString(result.bstrVal, riid)
                                                                   : RPC_E_INVALID_DATA;
        return hr;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        if (container == nullptr)
            return E_POINTER;
        *container = nullptr;
        // Owns the returned container's reference until the method ends; TakeObject gets the
        // caller one of its own.
        CComVariant result;
        const HRESULT hr = Call(kConnectionPointContainer, nullptr, &result);
        if (FAILED(hr))
            return hr;
        return TakeObject(result, IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        // Cleared before the checks, so each failure below leaves 0 in the caller's cookie.
        if (cookie != nullptr)
            *cookie = 0;
        if (sink == nullptr || cookie == nullptr)
            return E_POINTER;
        // Sinks cross as their IDispatch.
        CComVariant argument;
        // The pointer is written while the variant is still VT_EMPTY, so a failed query leaves
        // nothing to release. Setting vt afterwards makes the variant the owner of the reference,
        // which it drops on every return below.
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&argument.pdispVal))))
            return CONNECT_E_CANNOTCONNECT;
        argument.vt = VT_DISPATCH;
        CComVariant result;
        // ServeAdvise in the owner's process handles this call and puts the cookie into the result
        // as VT_I4.
        const HRESULT hr = Call(kAdvise, &argument, &result);
        if (FAILED(hr))
            return hr;
        // Success without a number would leave the caller with a cookie that Unadvise cannot use,
        // so it is reported as bad data.
        if (result.vt != VT_I4)
            return RPC_E_INVALID_DATA;
        *cookie = DWORD(result.lVal);
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        // The cast keeps the bits, so a cookie above 0x7FFFFFFF crosses as a negative number and
        // ServePoint turns it back into the same DWORD.
        CComVariant argument{LONG(cookie)};
        return Call(kUnadvise, &argument, nullptr);
    }
    HRESULT EnumConnections(IEnumConnections** connections) override
    {
        if (connections != nullptr)
            *connections = nullptr;
        return E_NOTIMPL;
    }
};

} // namespace

// The caller owns the one reference of the returned proxy; the proxy takes its own on remote, so
// the caller's reference to remote stays the caller's to release.
IUnknown* MakeConnectionPointContainerProxy(IDispatch* remote)
{
    return static_cast<IConnectionPointContainer*>(new ContainerProxy(remote));
}

// The same ownership holds as for the container's proxy.
IUnknown* MakeConnectionPointProxy(IDispatch* remote)
{
    return static_cast<IConnectionPoint*>(new PointProxy(remote));
}

} // namespace bridge
