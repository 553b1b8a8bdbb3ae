/*
 * Turns calls written with arguments first to last into IDispatch calls, which take them last to
 * first. Put, Get and Call go through Invoke, which reverses the list, while a plain put and
 * CallReading build the reversed array themselves; both ways end in InvokeRaw, which picks the
 * route to the spreadsheet. The typed reads sit on top and turn a failure into a fallback, so
 * callers that must tell a failure from a value need the HRESULT of Get or Call.
 */
#include "chart/sheets/grids/SpreadCalls.h"

#include "platform/dispatch/DispatchCall.h"

#include <algorithm>
#include <cwctype>

namespace rux::sheets {

HRESULT SpreadCalls::Invoke(DISPID id, WORD flags, std::vector<CComVariant>& arguments, CComVariant* result) const
{
    // The arguments are passed last first, as shallow copies the callee only reads: a few on the stack.
    constexpr std::size_t kOnStack = 8;
    VARIANT onStack[kOnStack];
    std::vector<VARIANT> more;
    VARIANT* raw = onStack;
    if (arguments.size() > kOnStack) {
        more.resize(arguments.size());
        raw = more.data();
    }
    // With three arguments the first lands in slot 2 and the last in slot 0. The slots borrow the
    // texts and objects of the arguments, which must outlive the call, and are never cleared here.
    for (std::size_t at = 0; at < arguments.size(); ++at)
        raw[arguments.size() - 1 - at] = arguments[at];
    return InvokeRaw(id, flags, raw, static_cast<UINT>(arguments.size()), result);
}

HRESULT SpreadCalls::InvokeRaw(DISPID id, WORD flags, VARIANT* reversed, UINT count, CComVariant* result) const
{
    if (spreadsheet_ == nullptr)
        return E_POINTER;
    // Without pages the call goes to the spreadsheet itself and so to its working sheet; with
    // pages it names its sheet along with the call.
    if (pages_ == nullptr)
        return DispatchCall(spreadsheet_, id, flags, reversed, count, result);
    // A property put must name its value argument with this id; the variable lives here so that it
    // lasts through the call.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = DispatchParams(flags, reversed, count, &putId);
    EXCEPINFO exception{};
    return DispatchResult(pages_->InvokeOnSheet(sheet_, id, flags, &params, result, &exception), exception);
}

HRESULT SpreadCalls::Put(DISPID id, const CComVariant& value, std::vector<CComVariant> index) const
{
    if (index.empty()) {
        // The value alone, not copied: the most frequent call.
        VARIANT raw = value;
        return InvokeRaw(id, DISPATCH_PROPERTYPUT, &raw, 1, nullptr);
    }
    // The value goes last, so the reversal puts it in slot 0, where a property put expects it.
    index.push_back(value);
    return Invoke(id, DISPATCH_PROPERTYPUT, index, nullptr);
}

HRESULT SpreadCalls::Get(DISPID id, CComVariant* value, std::vector<CComVariant> index) const
{
    // Takes the answer when the caller wants none, and frees it on return.
    CComVariant ignored;
    return Invoke(id, DISPATCH_PROPERTYGET, index, value != nullptr ? value : &ignored);
}

HRESULT SpreadCalls::Call(DISPID id, std::vector<CComVariant> arguments, CComVariant* result) const
{
    CComVariant ignored;
    return Invoke(id, DISPATCH_METHOD, arguments, result != nullptr ? result : &ignored);
}

HRESULT SpreadCalls::CallReading(DISPID id, std::initializer_list<VARIANT> arguments, CComVariant* result) const
{
    constexpr std::size_t kMost = 8;
    // Longer lists do not fit the stack array and take the copying route.
    if (arguments.size() > kMost)
        return Call(id, std::vector<CComVariant>(arguments.begin(), arguments.end()), result);
    VARIANT reversed[kMost];
    std::size_t at = arguments.size();
    for (const VARIANT& argument : arguments)
        reversed[--at] = argument;
    CComVariant ignored;
    return InvokeRaw(id, DISPATCH_METHOD, reversed, static_cast<UINT>(arguments.size()),
                     result != nullptr ? result : &ignored);
}

LONG SpreadCalls::GetLong(DISPID id, LONG fallback) const
{
    CComVariant value;
    return SUCCEEDED(Get(id, &value)) ? VariantAsLong(value, fallback) : fallback;
}

bool SpreadCalls::GetBool(DISPID id) const
{
    // VARIANT_TRUE converts to -1, so the test is for nonzero, not for 1.
    return GetLong(id, 0) != 0;
}

std::wstring SpreadCalls::GetText(DISPID id) const
{
    CComVariant value;
    return SUCCEEDED(Get(id, &value)) ? VariantAsText(value) : std::wstring();
}

bool SpreadCalls::CallBool(DISPID id, std::vector<CComVariant> arguments) const
{
    CComVariant result;
    return SUCCEEDED(Call(id, std::move(arguments), &result)) && VariantAsLong(result, 0) != 0;
}

void SpreadCalls::Address(LONG col, LONG row) const
{
    Put(22, CComVariant(static_cast<int>(col)));
    Put(102, CComVariant(static_cast<int>(row)));
}

LONG VariantAsLong(const VARIANT& value, LONG fallback)
{
    CComVariant converted;
    return SUCCEEDED(converted.ChangeType(VT_I4, &value)) ? converted.lVal : fallback;
}

double VariantAsDouble(const VARIANT& value, double fallback)
{
    CComVariant converted;
    return SUCCEEDED(converted.ChangeType(VT_R8, &value)) ? converted.dblVal : fallback;
}

std::wstring VariantAsText(const VARIANT& value)
{
    CComVariant converted;
    if (FAILED(converted.ChangeType(VT_BSTR, &value)) || converted.bstrVal == nullptr)
        return std::wstring();
    // The stored length is used, so a text with a null character inside is not cut short.
    return std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal));
}

std::wstring UpperText(std::wstring text)
{
    // Each character maps to exactly one, so the length never changes.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

} // namespace rux::sheets
