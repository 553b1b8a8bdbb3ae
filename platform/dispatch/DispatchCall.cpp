/*
 * Makes a late-bound call from the caller's side and reduces its outcome to one HRESULT.
 * DispatchCall packs the arguments with DispatchParams, invokes the target and passes the outcome
 * to DispatchResult, which unpacks a reported exception. The arguments must already stand in
 * rgvarg order, last one first.
 */
#include "platform/dispatch/DispatchCall.h"

DISPPARAMS DispatchParams(WORD flags, VARIANT* arguments, UINT count, DISPID* putId)
{
    DISPPARAMS params{arguments, nullptr, count, 0};
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && count > 0) {
        *putId = DISPID_PROPERTYPUT;
        // Only the pointer is stored, so *putId must outlive the call.
        params.rgdispidNamedArgs = putId;
        params.cNamedArgs = 1;
    }
    return params;
}

HRESULT DispatchResult(HRESULT hr, EXCEPINFO& exception)
{
    if (hr != DISP_E_EXCEPTION)
        return hr;
    // Hand back what the callee reported, freeing the texts it allocated.
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    // Read after the deferred fill-in, which may set it.
    const HRESULT reported = exception.scode != 0 ? exception.scode : E_FAIL;
    VARIANT text{};
    // The texts are freed but not reset, so they must not be used afterwards.
    for (BSTR item : {exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile}) {
        text.vt = VT_BSTR;
        text.bstrVal = item;
        VariantClear(&text);
    }
    return reported;
}

HRESULT DispatchCall(IDispatch* target, DISPID dispid, WORD flags, VARIANT* arguments, UINT count, VARIANT* result)
{
    if (target == nullptr)
        return E_POINTER;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = DispatchParams(flags, arguments, count, &putId);
    EXCEPINFO exception{};
    UINT argError = 0;
    return DispatchResult(
        target->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError),
        exception);
}
