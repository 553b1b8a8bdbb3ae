/*
 * Lets tests drive the control through IDispatch by member number alone. Get, Put and Call each
 * pick the dispatch flag and go through Invoke, which turns arguments in reading order into
 * DISPPARAMS. Put hands back the HRESULT, while Get and Call drop it and return just the result,
 * so a test that must see a failure uses Invoke or Put.
 */
#pragma once
// Late-bound calls on the control for the tests, as the sheet pages make them.

#include "platform/base/HResult.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <vector>

namespace rux::spread::testing {

// Calls a member with its arguments in order; a put passes the value last.
inline HRESULT Invoke(IDispatch* control, DISPID id, WORD flags, std::vector<CComVariant> arguments,
                      CComVariant* result = nullptr)
{
    // DISPPARAMS holds arguments last first. These VARIANTs are plain copies that own nothing, so
    // arguments must outlive the call.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    bool put = flags == DISPATCH_PROPERTYPUT;
    // A put has to name its value DISPID_PROPERTYPUT; the reversal has brought that value to
    // rgvarg[0], where the single name applies.
    DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    CComVariant ignored;
    return control->Invoke(id, IID_NULL, 0x400, flags, &params, result != nullptr ? result : &ignored, nullptr,
                           nullptr);
}

inline CComVariant Get(IDispatch* control, DISPID id, std::vector<CComVariant> arguments = {})
{
    CComVariant result;
    Invoke(control, id, DISPATCH_PROPERTYGET, std::move(arguments), &result);
    return result;
}

inline HRESULT Put(IDispatch* control, DISPID id, CComVariant value)
{
    return Invoke(control, id, DISPATCH_PROPERTYPUT, {std::move(value)});
}

inline CComVariant Call(IDispatch* control, DISPID id, std::vector<CComVariant> arguments = {})
{
    CComVariant result;
    Invoke(control, id, DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

inline LONG AsLong(const VARIANT& value)
{
    CComVariant converted;
    converted.ChangeType(VT_I4, &value);
    return converted.lVal;
}

inline std::wstring AsText(const VARIANT& value)
{
    CComVariant converted;
    converted.ChangeType(VT_BSTR, &value);
    return converted.bstrVal != nullptr ? converted.bstrVal : L"";
}

} // namespace rux::spread::testing

#define EXPECT_FAILED(expression) EXPECT_TRUE(FAILED(expression)) << #expression
