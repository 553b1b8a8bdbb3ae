/*
 * Wraps IDispatch::Invoke so that a test can call a control member by id with plain values. Typed
 * helpers go through Run, which builds the parameters, keeps the HRESULT in last and hands back
 * the result; Number and Text then convert that result or an out argument. A failed call does not
 * throw, so a test that cares about failure reads last before its next call.
 */
#pragma once
// Late-bound calls on a rich-text control for the tests, arguments in the
// member's order, out arguments as references to numbers or texts.

#include "platform/richedit/RichEditIdentity.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

namespace rux::richedit::testing {

class Calls {
public:
    explicit Calls(IDispatch* control) : control_(control) {}

    CComVariant Run(DISPID id, std::vector<CComVariant> arguments = {}, WORD flags = DISPATCH_METHOD) const
    {
        // Invoke expects the last argument first: (text, font) is passed on as (font, text). The
        // copies are shallow, so arguments still owns the strings during the call.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID named = DISPID_PROPERTYPUT;
        const bool put = flags == DISPATCH_PROPERTYPUT;
        // A property put has to name its value DISPID_PROPERTYPUT; other calls name nothing.
        DISPPARAMS params{reversed.data(), put ? &named : nullptr, UINT(reversed.size()), put ? 1u : 0u};
        CComVariant result;
        last = control_->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
        return result;
    }
    void PutText(const std::wstring& text) const
    {
        Run(RichEditMember::Text, {CComVariant(text.c_str())}, DISPATCH_PROPERTYPUT);
    }
    std::wstring GetText() const { return Text(Run(RichEditMember::Text, {}, DISPATCH_PROPERTYGET)); }
    LONG Long(DISPID id, std::vector<CComVariant> arguments = {}) const
    {
        return Number(Run(id, std::move(arguments)));
    }
    bool Command(DISPID id, LONG code) const { return Long(id, {CComVariant(int(code))}) != 0; }

    static LONG Number(const VARIANT& value)
    {
        CComVariant converted;
        converted.ChangeType(VT_I4, &value);
        return converted.lVal;
    }
    static std::wstring Text(const VARIANT& value)
    {
        CComVariant converted;
        converted.ChangeType(VT_BSTR, &value);
        return converted.bstrVal != nullptr ? std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal)) : L"";
    }
    // An out argument: a VARIANT by reference the member writes; what it held before is freed.
    static CComVariant Out(VARIANT& target)
    {
        VariantClear(&target);
        CComVariant reference;
        reference.vt = VT_VARIANT | VT_BYREF;
        reference.pvarVal = &target;
        return reference;
    }

    mutable HRESULT last = S_OK;

private:
    // Not counted: the control must outlive this object.
    IDispatch* control_;
};

} // namespace rux::richedit::testing
