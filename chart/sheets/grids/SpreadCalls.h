#pragma once
// Late-bound calls on the hosted spreadsheet control by dispatch id, as every
// sheet reaches it. Arguments are given first to last; a put passes its value
// last. A null spreadsheet answers E_POINTER to every call.

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace rux::sheets {

class SpreadCalls {
public:
    explicit SpreadCalls(IDispatch* spreadsheet) : spreadsheet_(spreadsheet) {}
    // Calls that address the given sheet in one call each, the working sheet left as it was.
    SpreadCalls(IDispatch* spreadsheet, ISpreadSheetPages* pages, LONG sheet)
        : spreadsheet_(spreadsheet), pages_(pages), sheet_(static_cast<SHORT>(sheet))
    {
    }

    HRESULT Put(DISPID id, const CComVariant& value, std::vector<CComVariant> index = {}) const;
    HRESULT Get(DISPID id, CComVariant* value, std::vector<CComVariant> index = {}) const;
    HRESULT Call(DISPID id, std::vector<CComVariant> arguments = {}, CComVariant* result = nullptr) const;
    // A method that only reads its arguments, given first to last as shallow copies: the texts they hold
    // are handed on without a copy.
    HRESULT CallReading(DISPID id, std::initializer_list<VARIANT> arguments, CComVariant* result = nullptr) const;

    // Typed reads; the fallback when the read fails or does not convert.
    LONG GetLong(DISPID id, LONG fallback = 0) const;
    bool GetBool(DISPID id) const;
    std::wstring GetText(DISPID id) const;
    // A method's boolean answer; false when the call fails.
    bool CallBool(DISPID id, std::vector<CComVariant> arguments = {}) const;

    // The column (22) and the row (102): addresses one cell, -1 a whole row or column.
    void Address(LONG col, LONG row) const;
    // The working sheet (405), which every other call addresses.
    SHORT WorkingSheet() const { return static_cast<SHORT>(GetLong(405, -1)); }
    HRESULT SetWorkingSheet(LONG page) const { return Put(405, CComVariant(static_cast<short>(page))); }
    // The shown sheet (382).
    SHORT ShownSheet() const { return static_cast<SHORT>(GetLong(382, -1)); }

    IDispatch* Dispatch() const { return spreadsheet_; }

private:
    HRESULT Invoke(DISPID id, WORD flags, std::vector<CComVariant>& arguments, CComVariant* result) const;
    // The arguments last first, as the dispatch call takes them.
    HRESULT InvokeRaw(DISPID id, WORD flags, VARIANT* reversed, UINT count, CComVariant* result) const;

    IDispatch* spreadsheet_;
    ISpreadSheetPages* pages_ = nullptr;
    SHORT sheet_ = 0;
};

// Arguments: a 32-bit integer, and a by-reference argument into the caller's variable.
inline CComVariant I4(LONG value)
{
    return CComVariant(static_cast<int>(value));
}
inline CComVariant ByRef(VARTYPE vt, void* target)
{
    CComVariant reference;
    reference.vt = static_cast<VARTYPE>(vt | VT_BYREF);
    reference.byref = target;
    return reference;
}

// The text of a BSTR, empty for null.
inline std::wstring BstrText(BSTR text)
{
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The text in capitals, for comparisons that ignore case.
std::wstring UpperText(std::wstring text);

// Conversions of the VARIANTs the spreadsheet answers.
LONG VariantAsLong(const VARIANT& value, LONG fallback = 0);
double VariantAsDouble(const VARIANT& value, double fallback = 0.0);
std::wstring VariantAsText(const VARIANT& value);

} // namespace rux::sheets
