/*
 * Sends property and method calls to one dispatch target, with arguments given in natural order
 * and reversed just before the call. Put, Get and Call hand back the HRESULT, while GetLong and
 * GetText absorb failures into a fallback or empty text.
 */
#include "app/options/sheetpreview/DispatchCalls.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"

#include <algorithm>

namespace rux::options {

namespace {

// The arguments last first, as Invoke takes them.
std::vector<VARIANT> Reversed(const std::vector<CComVariant>& arguments)
{
    // Shallow copies without ownership: the result is valid only while the source vector lives
    // unchanged.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    return reversed;
}

} // namespace

HRESULT DispatchCalls::Put(DISPID id, const CComVariant& value, std::vector<CComVariant> index) const
{
    // For index {2, 5} and value 7 the list becomes {2, 5, 7} and is sent as {7, 5, 2}.
    index.push_back(value);
    std::vector<VARIANT> arguments = Reversed(index);
    return DispatchCall(target_, id, DISPATCH_PROPERTYPUT, arguments.data(), UINT(arguments.size()), nullptr);
}

HRESULT DispatchCalls::Get(DISPID id, CComVariant* value, std::vector<CComVariant> index) const
{
    std::vector<VARIANT> arguments = Reversed(index);
    return DispatchCall(target_, id, DISPATCH_PROPERTYGET, arguments.data(), UINT(arguments.size()), value);
}

HRESULT DispatchCalls::Call(DISPID id, std::vector<CComVariant> arguments) const
{
    std::vector<VARIANT> reversed = Reversed(arguments);
    return DispatchCall(target_, id, DISPATCH_METHOD, reversed.data(), UINT(reversed.size()), nullptr);
}

LONG DispatchCalls::GetLong(DISPID id, LONG fallback) const
{
    CComVariant value;
    // The fallback covers both a failed get and a value that does not convert to a number.
    if (FAILED(Get(id, &value)) || FAILED(value.ChangeType(VT_I4)))
        return fallback;
    return value.lVal;
}

std::wstring DispatchCalls::GetText(DISPID id) const
{
    CComVariant value;
    if (FAILED(Get(id, &value)) || FAILED(value.ChangeType(VT_BSTR)) || value.bstrVal == nullptr)
        return {};
    // Taking the length from the BSTR keeps text that follows an embedded null character.
    return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

} // namespace rux::options
