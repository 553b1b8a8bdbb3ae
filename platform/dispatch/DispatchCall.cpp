#include "platform/dispatch/DispatchCall.h"

HRESULT DispatchCall(IDispatch* target, DISPID dispid, WORD flags, VARIANT* arguments, UINT count, VARIANT* result)
{
    if (target == nullptr)
        return E_POINTER;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{arguments, nullptr, count, 0};
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && count > 0) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr = target->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
    if (hr == DISP_E_EXCEPTION) {
        // Hand back what the callee reported, freeing the texts it allocated.
        if (exception.pfnDeferredFillIn)
            exception.pfnDeferredFillIn(&exception);
        const HRESULT reported = exception.scode != 0 ? exception.scode : E_FAIL;
        VARIANT text{};
        for (BSTR item : {exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile}) {
            text.vt = VT_BSTR;
            text.bstrVal = item;
            VariantClear(&text);
        }
        return reported;
    }
    return hr;
}
