/*
 * Receives the spreadsheet's events as a COM object and passes them to one handler. Invoke wraps
 * the raw parameters in EventArguments, through whose readers the handler fetches each argument by
 * position and type; a reader that answers false or null leaves the caller's variable alone. The
 * wrapper only points at the parameters, so it is good for the length of the event and no longer.
 */
#include "chart/sheets/grids/SpreadEventSink.h"

#include "platform/spread/control/SpreadInterfaces.h"

#include <new>

namespace rux::sheets {

const VARIANT* EventArguments::At(UINT index) const
{
    if (params_ == nullptr || index >= params_->cArgs || params_->rgvarg == nullptr)
        return nullptr;
    // Of three arguments, index 0 is slot 2 and index 2 is slot 0.
    return &params_->rgvarg[params_->cArgs - 1 - index];
}

bool EventArguments::Long(UINT index, LONG* value) const
{
    const VARIANT* argument = At(index);
    if (argument == nullptr)
        return false;
    CComVariant converted;
    if (FAILED(converted.ChangeType(VT_I4, argument)))
        return false;
    *value = converted.lVal;
    return true;
}

bool EventArguments::Short(UINT index, SHORT* value) const
{
    LONG wide = 0;
    // A number outside 16 bits, such as 40000, is refused instead of wrapping to a negative one.
    if (!Long(index, &wide) || wide < -32768 || wide > 32767)
        return false;
    *value = static_cast<SHORT>(wide);
    return true;
}

// The text is lent, not copied: it still belongs to the event, and the caller must neither free it
// nor keep it. Numbers are not converted to text.
bool EventArguments::Text(UINT index, BSTR* text) const
{
    const VARIANT* argument = At(index);
    if (argument == nullptr)
        return false;
    if (argument->vt == VT_BSTR) {
        *text = argument->bstrVal;
        return true;
    }
    if (argument->vt == (VT_BSTR | VT_BYREF) && argument->pbstrVal != nullptr) {
        *text = *argument->pbstrVal;
        return true;
    }
    return false;
}

void* EventArguments::Reference(UINT index, VARTYPE vt) const
{
    const VARIANT* argument = At(index);
    // The type must match exactly because the handler writes through the pointer: a LONG written
    // into a SHORT would overrun it.
    if (argument == nullptr || argument->vt != (vt | VT_BYREF))
        return nullptr;
    return argument->byref;
}

VARIANT_BOOL* EventArguments::BoolReference(UINT index) const
{
    return static_cast<VARIANT_BOOL*>(Reference(index, VT_BOOL));
}
SHORT* EventArguments::ShortReference(UINT index) const
{
    return static_cast<SHORT*>(Reference(index, VT_I2));
}
LONG* EventArguments::LongReference(UINT index) const
{
    return static_cast<LONG*>(Reference(index, VT_I4));
}
VARIANT* EventArguments::VariantReference(UINT index) const
{
    return static_cast<VARIANT*>(Reference(index, VT_VARIANT));
}

SpreadEventSink* SpreadEventSink::Create(ISpreadEventHandler& handler)
{
    return new (std::nothrow) SpreadEventSink(handler);
}

HRESULT SpreadEventSink::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // The event interface's own id is answered too, since a connection point may ask the sink for
    // it.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == ISpreadSheetEvents::iid) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG SpreadEventSink::Release()
{
    // Kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SpreadEventSink::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT SpreadEventSink::Invoke(DISPID event, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    // IDispatch reserves this parameter, which must be IID_NULL.
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (handler_ == nullptr)
        return S_OK;
    // Keeps the sink alive should a handler disconnect it.
    AddRef();
    HRESULT hr = handler_->OnSpreadEvent(event, EventArguments(params));
    Release();
    return hr;
}

} // namespace rux::sheets
