/*
 * Receives the map program's events through IDispatch and passes them to the adapter's typed
 * handlers. Invoke finds the handler by sink number and DISPID, unpacks the four arguments with
 * the Read helpers and returns the handler's result to the map program. The object and data
 * pointers are borrowed from the caller's argument array, so a handler that needs them after the
 * call must take its own reference or copy.
 */
#include "adapters/mm6/connection/MapEventSink.h"

#include "platform/oleaut/variant/Dispatch.h"
#include "platform/oleaut/variant/Variant.h"

namespace rux::mm6adapter {

namespace {

using Handler = HRESULT (MapEventTarget::*)(LONG, short, IDispatch*, VARIANT*);

// The sink number is part of the key because both sinks receive DISPID 1: the pair 1, 1 leads to
// the object events and 2, 1 to the document events.
struct DispatchEntry {
    int sink;
    DISPID dispId;
    Handler handler;
};

// Each handler takes a 32-bit kind, a 16-bit phase, the object and the event's data by reference.
constexpr DispatchEntry kDispatchTable[] = {
    {1, 1, &MapEventTarget::DocObjectEvent},
    {2, 1, &MapEventTarget::DocumentEvent},
};

// Takes off one level of VARIANT reference, so the readers below see the value itself. A null
// reference is returned as it stands, and its type then matches none of the types they accept.
const VARIANT& Plain(const VARIANTARG& argument)
{
    if (argument.vt == (VT_VARIANT | VT_BYREF) && argument.pvarVal != nullptr)
        return *argument.pvarVal;
    return argument;
}

// Takes 16-bit and 32-bit integers and a reference to a 32-bit one. Other types and a null
// reference give false, which Invoke answers with a type mismatch.
bool ReadLong(const VARIANTARG& argument, LONG& value)
{
    const VARIANT& plain = Plain(argument);
    switch (plain.vt) {
    case VT_I4: value = plain.lVal; return true;
    case VT_I2: value = plain.iVal; return true;
    case VT_I4 | VT_BYREF: value = plain.plVal != nullptr ? *plain.plVal : 0; return plain.plVal != nullptr;
    default: return false;
    }
}

// No reference is added for the caller. An argument of another type gives null, so the handlers
// must expect an event without an object.
IDispatch* ReadObject(const VARIANTARG& argument)
{
    const VARIANT& plain = Plain(argument);
    if (plain.vt == VT_DISPATCH || plain.vt == VT_UNKNOWN)
        return plain.pdispVal;
    return nullptr;
}

// The by-reference argument as given: a VARIANT reference, or the argument itself.
VARIANT* ReadData(VARIANTARG& argument)
{
    // The pointer leads to the caller's own VARIANT, not to a copy, so what a handler writes there
    // is seen by the sender.
    if (argument.vt == (VT_VARIANT | VT_BYREF))
        return argument.pvarVal;
    return &argument;
}

} // namespace

HRESULT MapEventSink::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // The event interface is served by the same IDispatch pointer, since its events arrive through
    // Invoke. No AddRef is needed: the sink does not count references.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == _IMindMapEvents::iid) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT MapEventSink::GetTypeInfoCount(UINT* count)
{
    // A count of 0 tells callers that there is no type information, in line with GetTypeInfo
    // below.
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT MapEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT MapEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT MapEventSink::Invoke(DISPID dispId, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    for (const DispatchEntry& entry : kDispatchTable) {
        // Both parts must match. An event that matches no entry falls out of the loop and is
        // answered with S_OK.
        if (entry.sink != number_ || entry.dispId != dispId)
            continue;
        // Arguments come last first: kind, phase, object, data.
        if (params == nullptr || params->cArgs != 4 || params->rgvarg == nullptr)
            return DISP_E_BADPARAMCOUNT;
        LONG kind = 0;
        LONG phase = 0;
        // With four arguments the kind, sent first, is at index 3 and the phase at index 2. Both
        // are read as LONG, and the phase is narrowed to short for the handler.
        if (!ReadLong(params->rgvarg[3], kind) || !ReadLong(params->rgvarg[2], phase))
            return DISP_E_TYPEMISMATCH;
        return (target_.*entry.handler)(kind, short(phase), ReadObject(params->rgvarg[1]), ReadData(params->rgvarg[0]));
    }
    return S_OK;
}

} // namespace rux::mm6adapter
