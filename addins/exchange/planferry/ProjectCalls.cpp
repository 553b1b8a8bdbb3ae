/*
 * Makes late-bound calls on an automation object and turns each outcome into an HRESULT, an
 * optional result and a readable reason. Callers list arguments in natural order, putting
 * OmittedArgument where an optional one is skipped.
 */
#include "addins/exchange/planferry/ProjectCalls.h"

#include "platform/oleaut/text/Bstr.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rux::planferry {

// Automation marks a missing optional argument by this error code inside a VT_ERROR variant; an
// empty variant would count as a value.
VARIANT OmittedArgument()
{
    VARIANT omitted{};
    omitted.vt = VT_ERROR;
    omitted.scode = DISP_E_PARAMNOTFOUND;
    return omitted;
}

// Arguments are copied shallowly and never cleared, so the caller keeps ownership of their strings
// and objects. Pass an empty why: text already in it suppresses the fallback message.
HRESULT CallProject(IDispatch* target, DISPID dispid, WORD flags, std::initializer_list<VARIANT> arguments,
                    CComVariant* result, std::wstring& why)
{
    if (target == nullptr) {
        why = L"The project program handed out no object.";
        return E_POINTER;
    }
    // Invoke takes the arguments last first.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    std::reverse(reversed.begin(), reversed.end());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put must name its new value DISPID_PROPERTYPUT. Being last in the caller's list,
    // that value is first after the reversal, where the single named id applies.
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT argError = 0;
    VARIANT answer{};
    HRESULT hr = target->Invoke(dispid, IID_NULL, 0, flags, &params, result ? &answer : nullptr, &exception, &argError);
    if (hr == DISP_E_EXCEPTION) {
        if (exception.bstrDescription != nullptr)
            why.assign(exception.bstrDescription, SysStringLen(exception.bstrDescription));
        // The program's own failure code replaces the generic exception code; E_FAIL stands in
        // when it gave none.
        hr = FAILED(exception.scode) ? exception.scode : E_FAIL;
    }
    // Invoke's caller owns these strings, and freeing a null one does nothing.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(hr)) {
        VariantClear(&answer);
        if (why.empty()) {
            wchar_t text[96];
            std::swprintf(text, 96, L"member %ld failed (0x%08X)", static_cast<long>(dispid), unsigned(hr));
            why = text;
        }
        return hr;
    }
    if (result != nullptr)
        result->Attach(&answer);
    return hr;
}

} // namespace rux::planferry
