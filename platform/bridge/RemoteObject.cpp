/*
 * Acts here for an object that lives in a peer: calls that need it become requests naming id_,
 * sent to peer_ through the endpoint, and the replies become COM results. Invoke is the longest
 * path: it encodes the arguments, posts or sends them, stores returned by-reference values and
 * then hands out the result or the exception. AddRef and Release count locally; the last Release
 * tells the peer and deletes the proxy.
 */
#include "platform/bridge/RemoteObject.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/BusSettings.h"
#include "platform/bridge/InterfaceProxies.h"
#include "platform/bridge/PeerMarshaller.h"
#include "platform/com/activation/ExternalConnection.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <algorithm>
#include <cstring>

namespace bridge {

namespace {

// Puts a returned by-reference value where the caller's argument points; the
// old value there is freed, as the callee would have.
HRESULT StoreOut(VARIANT& argument, CComVariant& value)
{
    // Only a by-reference argument has a place to write to; a reply that names another one is
    // refused.
    if ((argument.vt & VT_BYREF) == 0 || argument.byref == nullptr)
        return RPC_E_INVALID_DATA;
    // For VT_BYREF | VT_I4, 0x4003, the base is VT_I4, 3, and the returned value must have just
    // that type.
    const VARTYPE base = argument.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        // A VARIANT can take a value of another type, so it is replaced whole, without the type
        // check below.
        VariantClear(argument.pvarVal);
        return value.Detach(argument.pvarVal);
    }
    if (value.vt != base)
        return RPC_E_INVALID_DATA;
    const size_t size = ValueSize(base);
    if (size == 0)
        return RPC_E_INVALID_DATA;
    // The bare value carries no type, so it is put into a VARIANT for VariantClear to free it by
    // its kind.
    if (IsOwningType(base)) {
        VARIANT old;
        VariantInit(&old);
        old.vt = base;
        std::memcpy(&old.llVal, argument.byref, size);
        VariantClear(&old);
    }
    VARIANT fresh;
    VariantInit(&fresh);
    // Detach takes the value away from the reply, so the bytes copied out are its only owner.
    value.Detach(&fresh);
    std::memcpy(argument.byref, &fresh.llVal, size);
    return S_OK;
}

// Moves the strings into the caller's structure, which then has to free them. When the reply has
// no exception, the structure is left untouched.
void FillException(EXCEPINFO* exception, Reply& reply)
{
    if (exception == nullptr || !reply.hasException)
        return;
    std::memset(exception, 0, sizeof *exception);
    exception->wCode = reply.code;
    exception->bstrSource = reply.source.Detach();
    exception->bstrDescription = reply.description.Detach();
    exception->bstrHelpFile = reply.helpFile.Detach();
    exception->dwHelpContext = reply.helpContext;
    exception->scode = reply.scode;
}

} // namespace

RemoteObject::RemoteObject(BridgeEndpoint& endpoint, std::string peer, uint64_t id)
    : endpoint_(endpoint), peer_(std::move(peer)), id_(id)
{
}

HRESULT RemoteObject::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // These are answered without a message and with the same pointer, as COM compares objects by
    // their IUnknown.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRemoteObject) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // Looked up first because it costs no message; the peer is asked only about interfaces that
    // have a proxy here.
    const InterfaceProxyFactory factory = FindInterfaceProxy(riid);
    if (factory == nullptr)
        return E_NOINTERFACE;
    const HRESULT hr = AskInterface(riid);
    // A lost connection keeps its code, so a caller can tell it from an interface the object does
    // not have.
    if (FAILED(hr))
        return hr == RPC_E_DISCONNECTED ? hr : E_NOINTERFACE;
    *object = factory(this);
    return *object != nullptr ? S_OK : E_OUTOFMEMORY;
}

ULONG RemoteObject::AddRef()
{
    return ++references_;
}

ULONG RemoteObject::Release()
{
    const ULONG left = --references_;
    if (left != 0)
        return left;
    // Must come before the delete, as the endpoint may not hand out this proxy any more.
    endpoint_.Forget(peer_, id_);
    Request release;
    release.operation = Operation::Release;
    release.object = id_;
    // The count sent has 32 bits; capping keeps a received_ of 4294967296 from turning into 0.
    release.count = uint32_t(std::min<uint64_t>(received_, UINT32_MAX));
    PeerMarshaller marshaller(endpoint_, peer_);
    HRESULT hr = S_OK;
    // Posted, so the last Release does not wait for an answer while the object is being taken
    // down.
    endpoint_.Post(peer_, EncodeRequest(release, marshaller, &hr));
    delete this;
    return 0;
}

HRESULT RemoteObject::AskInterface(REFIID riid)
{
    Request ask;
    ask.operation = Operation::QueryInterface;
    ask.object = id_;
    ask.iid = riid;
    Reply reply;
    const HRESULT hr = endpoint_.Ask(peer_, ask, reply);
    // hr tells whether an answer came at all, reply.result what the peer answered.
    return FAILED(hr) ? hr : reply.result;
}

HRESULT RemoteObject::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT RemoteObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT RemoteObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds)
{
    if (names == nullptr || dispIds == nullptr || nameCount == 0 || nameCount > kMaxNames)
        return E_INVALIDARG;
    Request ask;
    ask.operation = Operation::GetIDsOfNames;
    ask.object = id_;
    for (UINT i = 0; i < nameCount; ++i)
        ask.names.emplace_back(names[i]);
    Reply reply;
    const HRESULT hr = endpoint_.Ask(peer_, ask, reply);
    if (FAILED(hr))
        return hr;
    // Checked before the copy, which must fill exactly nameCount places: for 3 names, a reply with
    // 2 ids is refused even if its result is a success.
    if (reply.dispids.size() != nameCount)
        return FAILED(reply.result) ? reply.result : RPC_E_INVALID_DATA;
    std::copy(reply.dispids.begin(), reply.dispids.end(), dispIds);
    // The ids are copied even when this is a failure, so the caller can see which names were not
    // found.
    return reply.result;
}

HRESULT RemoteObject::Invoke(DISPID dispId, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* argError)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS& call = params != nullptr ? *params : none;
    PeerMarshaller marshaller(endpoint_, peer_);
    HRESULT hr = S_OK;
    // Encoding can itself wait for an answer: an argument owned by a third process is first held
    // there for this peer.
    const std::string bytes = EncodeInvoke(id_, dispId, flags, lcid, call, marshaller, &hr);
    if (FAILED(hr))
        return hr;
    // Posting needs a call with nothing to bring back, so one by-reference argument is enough to
    // rule it out. The S_OK then says nothing of how the call went in the peer.
    if (result == nullptr && UnansweredDepth() > 0 &&
        std::none_of(call.rgvarg, call.rgvarg + call.cArgs, [](const VARIANT& v) { return (v.vt & VT_BYREF) != 0; })) {
        endpoint_.Post(peer_, bytes);
        return S_OK;
    }
    Reply reply;
    hr = endpoint_.Send(peer_, Operation::Invoke, bytes, reply);
    if (FAILED(hr))
        return hr;
    // The index is a position in rgvarg and comes from the peer, hence the range check: with 2
    // arguments only 0 and 1 pass.
    for (auto& [index, value] : reply.outs) {
        if (index >= call.cArgs || FAILED(StoreOut(call.rgvarg[index], value)))
            return RPC_E_INVALID_DATA;
    }
    // The result and argError are handed out before reply.result is looked at, so a failed call
    // delivers them too.
    if (result != nullptr)
        reply.value.Detach(result);
    if (argError != nullptr)
        *argError = reply.argError;
    // An scode that is no failure, such as 0 with only the wCode set, becomes E_FAIL, or the
    // caller would take the exception for a success.
    if (reply.result == DISP_E_EXCEPTION && exception == nullptr && reply.hasException) {
        // A caller without room for the exception gets its code and the error information.
        const HRESULT code = FAILED(reply.scode) ? reply.scode : E_FAIL;
        return reply.description.m_str != nullptr ? ReportError(code, reply.source.m_str, reply.description.m_str)
                                                  : code;
    }
    FillException(exception, reply);
    return reply.result;
}

} // namespace bridge
