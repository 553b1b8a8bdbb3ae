/*
 * Turns typed calls into late-bound dispatch calls on the held control. Gets, puts and method
 * calls all pass through Invoke, which reverses the arguments; AsLong and AsText then convert
 * results, giving 0 or empty text when that fails. Cell properties depend on state in the control:
 * Address selects the cell that following gets and puts work on.
 */
#include "app/options/sheethost/SpreadsheetCalls.h"

#include "platform/dispatch/DispatchCall.h"

namespace rux::sheethost {

HRESULT SpreadsheetCalls::Invoke(DISPID id, WORD flags, std::vector<CComVariant> arguments, CComVariant* result) const
{
    if (!control_)
        return E_POINTER;
    // These are plain VARIANT copies that share strings and pointers with arguments, which stays
    // the owner and must outlive the call.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    CComVariant ignored;
    return DispatchCall(control_, id, flags, reversed.data(), static_cast<UINT>(reversed.size()),
                        result != nullptr ? result : &ignored);
}

CComVariant SpreadsheetCalls::Get(DISPID id, std::vector<CComVariant> arguments) const
{
    CComVariant result;
    if (FAILED(Invoke(id, DISPATCH_PROPERTYGET, std::move(arguments), &result)))
        result.Clear();
    return result;
}

HRESULT SpreadsheetCalls::Put(DISPID id, CComVariant value) const
{
    return Invoke(id, DISPATCH_PROPERTYPUT, {std::move(value)});
}

HRESULT SpreadsheetCalls::PutIndexed(DISPID id, std::vector<CComVariant> arguments, CComVariant value) const
{
    // Last here becomes first after the reversal, where a property put expects its value.
    arguments.push_back(std::move(value));
    return Invoke(id, DISPATCH_PROPERTYPUT, std::move(arguments));
}

CComVariant SpreadsheetCalls::Call(DISPID id, std::vector<CComVariant> arguments) const
{
    CComVariant result;
    if (FAILED(Invoke(id, DISPATCH_METHOD, std::move(arguments), &result)))
        result.Clear();
    return result;
}

LONG SpreadsheetCalls::GetLong(DISPID id) const
{
    return AsLong(Get(id));
}

bool SpreadsheetCalls::GetFlag(DISPID id) const
{
    // An automation true converts to -1, so the test is for nonzero rather than for 1.
    return AsLong(Get(id)) != 0;
}

std::wstring SpreadsheetCalls::CellText(LONG col, LONG row) const
{
    return AsText(CellValue(col, row));
}

CComVariant SpreadsheetCalls::CellValue(LONG col, LONG row) const
{
    CComVariant value;
    CComVariant holder;
    // GetText answers through an argument: holder only points at value, and the control writes the
    // cell's content there.
    holder.vt = VT_BYREF | VT_VARIANT;
    holder.pvarVal = &value;
    if (FAILED(Invoke(spread::GetText, DISPATCH_METHOD, {CComVariant(int(col)), CComVariant(int(row)), holder})))
        value.Clear();
    return value;
}

HRESULT SpreadsheetCalls::SetCellText(LONG col, LONG row, const std::wstring& text) const
{
    return Invoke(spread::SetText, DISPATCH_METHOD,
                  {CComVariant(int(col)), CComVariant(int(row)), CComVariant(text.c_str())});
}

void SpreadsheetCalls::Address(LONG col, LONG row) const
{
    // The two puts are separate and their results are dropped. The cell stays selected until Col
    // or Row is set again.
    Put(spread::Col, CComVariant(int(col)));
    Put(spread::Row, CComVariant(int(row)));
}

LONG SpreadsheetCalls::AsLong(const VARIANT& value)
{
    CComVariant converted;
    if (FAILED(converted.ChangeType(VT_I4, &value)))
        return 0;
    return converted.lVal;
}

std::wstring SpreadsheetCalls::AsText(const VARIANT& value)
{
    // Handled before the conversion because a null variant cannot be changed to a string.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return {};
    CComVariant converted;
    if (FAILED(converted.ChangeType(VT_BSTR, &value)) || converted.bstrVal == nullptr)
        return {};
    return converted.bstrVal;
}

} // namespace rux::sheethost
