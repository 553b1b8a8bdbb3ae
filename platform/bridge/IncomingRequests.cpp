/*
 * Carries out a decoded request from another process and fills in the reply. ServeRequest creates
 * an instance of a published class, or passes the request to ServeObjectRequest, which first makes
 * sure that the sender holds the object it names. Releases, holds and interface queries are
 * settled there; calls go to ServeConnectionCall first and then to ServeInvoke, and name lookups
 * to ServeNames.
 */
#include "platform/bridge/IncomingRequests.h"

#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/ConnectionPointCalls.h"
#include "platform/bridge/PublishedClasses.h"
#include "platform/oleaut/text/Bstr.h"

namespace bridge {

namespace {

// The VARIANTs the callee sees: by-reference arguments point into the decoded values.
std::vector<VARIANT> CalleeArguments(Request& request)
{
    // These are plain copies that own nothing: strings and objects still belong to
    // request.arguments, which must stay unchanged until the call is over.
    std::vector<VARIANT> arguments(request.arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        VARIANT& argument = arguments[i];
        CComVariant& value = request.arguments[i];
        if ((request.sentAs[i] & VT_BYREF) == 0) {
            argument = value;
            continue;
        }
        // VT_BYREF with VT_VARIANT points at the whole value, other types at the data inside it.
        // Union members start at one address, so &llVal serves for VT_BYREF with VT_I4 as well as
        // with VT_BSTR.
        argument.vt = request.sentAs[i];
        if (argument.vt == (VT_BYREF | VT_VARIANT))
            argument.pvarVal = &value;
        else
            argument.byref = &value.llVal;
    }
    return arguments;
}

void TakeException(EXCEPINFO& exception, Reply& reply)
{
    // The callee may put off filling in the texts until asked. That has to happen here, before
    // they are read, as the function pointer means nothing in another process.
    if (exception.pfnDeferredFillIn != nullptr)
        exception.pfnDeferredFillIn(&exception);
    reply.hasException = true;
    reply.code = exception.wCode;
    // Attach takes over the strings the callee allocated, so they are neither copied nor freed
    // here.
    reply.source.Attach(exception.bstrSource);
    reply.description.Attach(exception.bstrDescription);
    reply.helpFile.Attach(exception.bstrHelpFile);
    reply.helpContext = exception.dwHelpContext;
    reply.scode = exception.scode;
}

void ServeInvoke(IDispatch* target, Request& request, Reply& reply)
{
    // Checked for all arguments before the call, because the callee reads and writes through the
    // pointer as the sent type: a number decoded where VT_BYREF with VT_BSTR was announced would
    // be used as a string's address.
    for (size_t i = 0; i < request.arguments.size(); ++i) {
        // A by-reference argument must arrive as the type it was sent as.
        const VARTYPE sent = request.sentAs[i] & ~VT_BYREF;
        if ((request.sentAs[i] & VT_BYREF) != 0 && sent != VT_VARIANT && request.arguments[i].vt != sent) {
            reply.result = DISP_E_TYPEMISMATCH;
            return;
        }
    }
    std::vector<VARIANT> arguments = CalleeArguments(request);
    DISPPARAMS params{arguments.data(), request.named.data(), UINT(arguments.size()), UINT(request.named.size())};
    EXCEPINFO exception{};
    UINT argError = 0;
    reply.result = target->Invoke(request.dispid, GUID_NULL, request.lcid, request.flags, &params, &reply.value,
                                  &exception, &argError);
    reply.argError = argError;
    if (reply.result == DISP_E_EXCEPTION)
        TakeException(exception, reply);
    // By-reference values go back with their index, whatever the call returned: with arguments 0
    // and 2 sent by reference, outs holds those two. This must follow Invoke, which writes into
    // the values being moved.
    for (size_t i = 0; i < request.arguments.size(); ++i)
        if ((request.sentAs[i] & VT_BYREF) != 0)
            reply.outs.emplace_back(uint32_t(i), std::move(request.arguments[i]));
}

void ServeNames(IDispatch* target, Request& request, Reply& reply)
{
    std::vector<LPOLESTR> names;
    for (CComBSTR& name : request.names) {
        // A null BSTR counts as an empty string, but GetIDsOfNames expects real text. The
        // replacement is stored in the request, so the pointer taken next stays valid during the
        // call.
        if (name.m_str == nullptr)
            name = CComBSTR(L"");
        names.push_back(name.m_str);
    }
    // Sized before the call, as the target writes one id per name into it; entries it leaves alone
    // read as unknown.
    reply.dispids.assign(names.size(), DISPID_UNKNOWN);
    reply.result =
        target->GetIDsOfNames(GUID_NULL, names.data(), UINT(names.size()), request.lcid, reply.dispids.data());
}

void ServeObjectRequest(BridgeEndpoint& endpoint, const std::string& sender, Request& request, Reply& reply)
{
    ObjectExports& exports = endpoint.Exports();
    // An id that does not exist is held by nobody, so this also ensures that Find below returns an
    // object.
    if (!exports.IsHeldBy(request.object, sender)) {
        reply.result = RPC_E_DISCONNECTED;
        return;
    }
    // This reference keeps the object alive while it is served, even if the sender's last hold
    // goes in the meantime.
    CComPtr<IUnknown> object = exports.Find(request.object);
    switch (request.operation) {
    case Operation::Release: exports.Release(request.object, sender, request.count); return;
    case Operation::Hold:
        // Passed on to a process on the bus, by its unique name: only one the bus
        // knows now, as a holder that never was would never be heard leaving.
        if (!endpoint.IsOnBus(request.client))
            reply.result = E_INVALIDARG;
        else
            reply.result = exports.AddHolder(request.object, request.client) ? S_OK : RPC_E_DISCONNECTED;
        return;
    case Operation::QueryInterface: {
        // Released on return: the sender learns only whether the interface exists, and no new
        // export is made.
        CComPtr<IUnknown> asked;
        reply.result = object->QueryInterface(request.iid, reinterpret_cast<void**>(&asked));
        return;
    }
    default: break;
    }
    // Comes before the IDispatch is asked for, so a connection point without an IDispatch can
    // still be reached.
    if (request.operation == Operation::Invoke && ServeConnectionCall(object, request, reply))
        return;
    CComPtr<IDispatch> target = exports.Dispatch(request.object);
    if (!target) {
        reply.result = E_NOINTERFACE;
        return;
    }
    if (request.operation == Operation::Invoke)
        ServeInvoke(target, request, reply);
    else
        ServeNames(target, request, reply);
}

} // namespace

void ServeRequest(BridgeEndpoint& endpoint, PublishedClasses& classes, const std::string& sender, Request& request,
                  Reply& reply)
{
    if (request.operation != Operation::CreateInstance) {
        ServeObjectRequest(endpoint, sender, request, reply);
        return;
    }
    // Creation names no exported object, so there is no holder to check; Detach below hands the
    // new object's reference to the reply.
    CComPtr<IUnknown> object;
    reply.result = classes.CreateInstance(request.clsid, request.iid, &object);
    if (SUCCEEDED(reply.result)) {
        reply.value.vt = VT_UNKNOWN;
        reply.value.punkVal = object.Detach();
    }
}

} // namespace bridge
