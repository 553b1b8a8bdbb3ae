// VariantChangeType(Ex): conversions between the value types, text through
// the locale service, objects through their value property.

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/NumberText.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/variant/Dispatch.h"
#include "platform/oleaut/variant/VarTypeInfo.h"
#include "platform/oleaut/variant/Variant.h"

#include <cfloat>
#include <cmath>
#include <cwctype>
#include <limits>
#include <optional>
#include <string>

namespace {

using Wide = __int128;

// The common form a numeric source takes on its way to another type. Only the member selected by
// kind carries the value; the VT_BOOL case in FromNumber relies on the others staying zero. Whole
// numbers are kept apart from reals so that digits above 2^53 are not lost.
struct Number {
    enum class Kind { Signed, Unsigned, Real, Currency } kind = Kind::Signed;
    LONGLONG s = 0; // Signed and Currency (ten-thousandths)
    ULONGLONG u = 0;
    double d = 0;
};

Number Signed(LONGLONG v)
{
    return {Number::Kind::Signed, v};
}
Number Real(double v)
{
    return {Number::Kind::Real, 0, 0, v};
}

// EMPTY counts as zero, and VARIANT_TRUE comes out as -1 because boolVal is taken as it is. Types
// without a numeric reading, such as VT_ERROR, give nullopt.
std::optional<Number> NumberOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY: return Signed(0);
    // Plain char may be unsigned on some platforms; the cast makes the byte 0xFB read as -5 either
    // way.
    case VT_I1: return Signed(static_cast<signed char>(v.cVal));
    case VT_I2: return Signed(v.iVal);
    case VT_BOOL: return Signed(v.boolVal);
    case VT_I4: return Signed(v.lVal);
    case VT_INT: return Signed(v.intVal);
    case VT_I8: return Signed(v.llVal);
    case VT_UI1: return Signed(v.bVal);
    case VT_UI2: return Signed(v.uiVal);
    case VT_UI4: return Signed(v.ulVal);
    case VT_UINT: return Signed(v.uintVal);
    // The values of this type can exceed LONGLONG, so it has its own kind.
    case VT_UI8: return Number{Number::Kind::Unsigned, 0, v.ullVal};
    case VT_R4: return Real(v.fltVal);
    case VT_R8: return Real(v.dblVal);
    case VT_DATE: return Real(v.date);
    case VT_CY: return Number{Number::Kind::Currency, v.cyVal.int64};
    default: return std::nullopt;
    }
}

double RealOf(const Number& n)
{
    switch (n.kind) {
    case Number::Kind::Signed: return double(n.s);
    case Number::Kind::Unsigned: return double(n.u);
    case Number::Kind::Currency: return double(n.s) / 10000.0;
    default: return n.d;
    }
}

// Whole ten-thousandths rounded half to even, as OLE Automation rounds.
LONGLONG RoundCurrencyToWhole(LONGLONG tenThousandths)
{
    // Division truncates toward zero and the remainder keeps the sign, so the correction moves
    // away from zero. 25000 gives 2 rest 5000 and stays 2, 35000 gives 3 rest 5000 and becomes 4,
    // and -25001 gives -2 rest -5001 and becomes -3.
    LONGLONG whole = tenThousandths / 10000;
    const LONGLONG rest = tenThousandths % 10000;
    const LONGLONG magnitude = rest < 0 ? -rest : rest;
    if (magnitude > 5000 || (magnitude == 5000 && whole % 2 != 0))
        whole += rest < 0 ? -1 : 1;
    return whole;
}

// The result is 128 bits wide so that signed and unsigned 64-bit values both fit and StoreWhole
// can check the range exactly.
HRESULT WholeValueOf(const Number& n, Wide* value)
{
    switch (n.kind) {
    case Number::Kind::Signed: *value = n.s; return S_OK;
    case Number::Kind::Unsigned: *value = n.u; return S_OK;
    case Number::Kind::Currency: *value = RoundCurrencyToWhole(n.s); return S_OK;
    default: break;
    }
    // nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(n.d);
    // Written as a negated comparison so that NaN, which compares false, is refused too. The bound
    // keeps the cast below defined and still lets through whatever a 64-bit target can hold.
    if (!(std::fabs(rounded) < 0x1p64))
        return DISP_E_OVERFLOW;
    *value = static_cast<Wide>(rounded);
    return S_OK;
}

template <class T>
bool InRange(Wide v)
{
    return v >= Wide(std::numeric_limits<T>::min()) && v <= Wide(std::numeric_limits<T>::max());
}

// Sets vt only after the value fitted, so a failure leaves the tag alone. For VT_UI1, 255 is
// stored, while 256 and -1 overflow.
HRESULT StoreWhole(Wide v, VARTYPE vt, VARIANT* out)
{
    bool fits = false;
    switch (vt) {
    case VT_I1:
        if ((fits = InRange<signed char>(v)))
            out->cVal = CHAR(v);
        break;
    case VT_I2:
        if ((fits = InRange<SHORT>(v)))
            out->iVal = SHORT(v);
        break;
    case VT_I4:
    case VT_INT:
        if ((fits = InRange<LONG>(v)))
            out->lVal = LONG(v);
        break;
    case VT_I8:
        if ((fits = InRange<LONGLONG>(v)))
            out->llVal = LONGLONG(v);
        break;
    case VT_UI1:
        if ((fits = InRange<BYTE>(v)))
            out->bVal = BYTE(v);
        break;
    case VT_UI2:
        if ((fits = InRange<USHORT>(v)))
            out->uiVal = USHORT(v);
        break;
    case VT_UI4:
    case VT_UINT:
        if ((fits = InRange<ULONG>(v)))
            out->ulVal = ULONG(v);
        break;
    case VT_UI8:
        if ((fits = InRange<ULONGLONG>(v)))
            out->ullVal = ULONGLONG(v);
        break;
    default: return DISP_E_TYPEMISMATCH;
    }
    if (!fits)
        return DISP_E_OVERFLOW;
    out->vt = vt;
    return S_OK;
}

HRESULT ToCurrency(const Number& n, VARIANT* out)
{
    // The largest whole number that can be multiplied by 10000 within LONGLONG: 922337203685477.
    constexpr LONGLONG kLimit = std::numeric_limits<LONGLONG>::max() / 10000;
    if (n.kind == Number::Kind::Currency) {
        out->cyVal.int64 = n.s;
    } else if (n.kind == Number::Kind::Signed || n.kind == Number::Kind::Unsigned) {
        const Wide whole = n.kind == Number::Kind::Signed ? Wide(n.s) : Wide(n.u);
        if (whole > kLimit || whole < -kLimit)
            return DISP_E_OVERFLOW;
        out->cyVal.int64 = LONGLONG(whole * 10000);
    } else {
        // Scaling comes before rounding, so the fourth decimal is the one rounded: 0.78125 becomes
        // 7812.5 and then the even 7812.
        const double scaled = std::nearbyint(n.d * 10000.0);
        // 2^63 itself is excluded because LONGLONG ends one below it, while -2^63 is
        // representable. NaN fails the test and is refused.
        if (!(scaled >= -0x1p63 && scaled < 0x1p63))
            return DISP_E_OVERFLOW;
        out->cyVal.int64 = LONGLONG(scaled);
    }
    out->vt = VT_CY;
    return S_OK;
}

HRESULT FromNumber(const Number& n, VARTYPE vt, VARIANT* out)
{
    switch (vt) {
    case VT_R8: out->dblVal = RealOf(n); break;
    case VT_R4: {
        const double d = RealOf(n);
        // Finite values too large for a FLOAT are refused, while infinities and NaN pass through.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out->fltVal = FLOAT(d);
        break;
    }
    case VT_DATE: {
        const double d = RealOf(n);
        // Both ends are exclusive. Day 2958465 is 31 December 9999, so a time within that last
        // day, such as 2958465.5, is still accepted.
        if (!(d > -657435.0 && d < 2958466.0))
            return DISP_E_OVERFLOW;
        out->date = d;
        break;
    }
    case VT_BOOL: {
        const bool set = n.kind == Number::Kind::Real ? n.d != 0 : (n.s != 0 || n.u != 0);
        out->boolVal = set ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    }
    case VT_CY: return ToCurrency(n, out);
    default: {
        Wide whole = 0;
        if (HRESULT hr = WholeValueOf(n, &whole); FAILED(hr))
            return hr;
        return StoreWhole(whole, vt, out);
    }
    }
    out->vt = vt;
    return S_OK;
}

// The stored length is used and not a search for the terminator, so embedded nulls survive; a null
// BSTR is empty text.
std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Compares without regard to case after trimming white space at both ends, so " false " matches
// "False".
bool IsText(std::wstring_view text, std::wstring_view word)
{
    while (!text.empty() && std::iswspace(wint_t(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(wint_t(text.back())))
        text.remove_suffix(1);
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::towlower(wint_t(text[i])) != std::towlower(wint_t(word[i])))
            return false;
    return true;
}

// Dates have their own parser, and VT_BOOL tries the words True and False first. Other text must
// parse as a number, which FromNumber then rounds and checks: "2.5" gives 2 for VT_I4.
HRESULT FromText(BSTR source, LCID lcid, VARTYPE vt, VARIANT* out)
{
    const std::wstring text = TextOf(source);
    if (vt == VT_DATE) {
        if (HRESULT hr = VarDateFromStr(text.c_str(), lcid, 0, &out->date); FAILED(hr))
            return hr;
        out->vt = VT_DATE;
        return S_OK;
    }
    if (vt == VT_BOOL && (IsText(text, L"True") || IsText(text, L"False"))) {
        out->boolVal = IsText(text, L"True") ? VARIANT_TRUE : VARIANT_FALSE;
        out->vt = VT_BOOL;
        return S_OK;
    }
    HRESULT error = S_OK;
    const auto parsed = rux::ParseNumberText(text, rux::CurrentLocale()->Profile(), &error);
    if (!parsed)
        return error;
    switch (parsed->kind) {
    case rux::ParsedNumber::Kind::Signed: return FromNumber(Signed(parsed->signedValue), vt, out);
    case rux::ParsedNumber::Kind::Unsigned:
        return FromNumber({Number::Kind::Unsigned, 0, parsed->unsignedValue}, vt, out);
    default: return FromNumber(Real(parsed->realValue), vt, out);
    }
}

// out owns the new BSTR. vt is set only after the allocation succeeded, so a failed call leaves
// nothing for VariantClear to free.
HRESULT StoreText(const std::wstring& text, VARIANT* out)
{
    out->bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!out->bstrVal)
        return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    return S_OK;
}

HRESULT ToText(const VARIANT& source, LCID lcid, WORD flags, VARIANT* out)
{
    const auto& profile = rux::CurrentLocale()->Profile();
    switch (source.vt) {
    case VT_EMPTY: return StoreText(L"", out);
    case VT_BOOL:
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            return StoreText(source.boolVal ? L"True" : L"False", out);
        return StoreText(source.boolVal ? L"-1" : L"0", out);
    // Seven digits hide the binary tail of a FLOAT, so 0.1f gives 0.1; doubles get fifteen.
    case VT_R4: return StoreText(rux::FormatReal(source.fltVal, 7, profile), out);
    case VT_R8: return StoreText(rux::FormatReal(source.dblVal, 15, profile), out);
    case VT_CY: return StoreText(rux::FormatCurrency(source.cyVal.int64, profile), out);
    // Handled here because the default branch prints s, which stays zero for the Unsigned kind.
    case VT_UI8: return StoreText(std::to_wstring(source.ullVal), out);
    case VT_DATE: {
        if (HRESULT hr = VarBstrFromDate(source.date, lcid, 0, &out->bstrVal); FAILED(hr))
            return hr;
        out->vt = VT_BSTR;
        return S_OK;
    }
    default: {
        const auto n = NumberOf(source);
        if (!n)
            return DISP_E_TYPEMISMATCH;
        return StoreText(std::to_wstring(n->s), out);
    }
    }
}

// The interface of type vt (VT_UNKNOWN or VT_DISPATCH) for an object or EMPTY.
HRESULT ToObject(const VARIANT& source, VARTYPE vt, VARIANT* out)
{
    // Stays null for EMPTY and for a null interface, which both succeed and give a null object.
    IUnknown* object = nullptr;
    if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) {
        if (source.punkVal) {
            const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
            if (HRESULT hr = source.punkVal->QueryInterface(iid, reinterpret_cast<void**>(&object)); FAILED(hr))
                return hr;
        }
    } else if (source.vt != VT_EMPTY) {
        return DISP_E_TYPEMISMATCH;
    }
    out->punkVal = object;
    out->vt = vt;
    return S_OK;
}

// Reads the object's value property (DISPID_VALUE).
HRESULT ValueOfObject(const VARIANT& source, LCID lcid, VARIANT* value)
{
    IDispatch* dispatch = nullptr;
    if (source.punkVal)
        source.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // Covers a null object as well as one that does not offer IDispatch.
    if (!dispatch)
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS noArguments{nullptr, nullptr, 0, 0};
    VariantInit(value);
    const HRESULT hr =
        dispatch->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &noArguments, value, nullptr, nullptr);
    dispatch->Release();
    // On failure value is left empty, so ConvertObjectValue can return without clearing it.
    if (FAILED(hr))
        VariantClear(value);
    return hr;
}

// Declared ahead because Convert and ConvertObjectValue call each other; the flag added there ends
// the recursion after one step.
HRESULT Convert(const VARIANT& source, LCID lcid, WORD flags, VARTYPE vt, VARIANT* out);

HRESULT ConvertObjectValue(const VARIANT& source, LCID lcid, WORD flags, VARTYPE vt, VARIANT* out)
{
    if (flags & VARIANT_NOVALUEPROP)
        return DISP_E_TYPEMISMATCH;
    VARIANT value;
    if (HRESULT hr = ValueOfObject(source, lcid, &value); FAILED(hr))
        return hr;
    // A value that is itself an object is not asked for its value in turn.
    const HRESULT hr = Convert(value, lcid, flags | VARIANT_NOVALUEPROP, vt, out);
    // Convert only reads value, so its text or reference is released here on success and failure
    // alike.
    VariantClear(&value);
    return hr;
}

// The order of the tests decides the outcome, and out must arrive as EMPTY. Equal types are copied
// before anything is refused, which is how arrays and VT_ERROR values pass. Object targets come
// before object sources, so object to object uses QueryInterface and not the value property.
// Object sources come before text, so an object asked for VT_BSTR gives the text of its value.
HRESULT Convert(const VARIANT& source, LCID lcid, WORD flags, VARTYPE vt, VARIANT* out)
{
    if (source.vt == vt)
        return VariantCopy(out, &source);
    if (vt == VT_EMPTY)
        return S_OK;
    if ((vt | source.vt) & (VT_ARRAY | VT_BYREF))
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_NULL || source.vt == VT_NULL) {
        // VT_NULL is reached only from EMPTY here, and a NULL source converts to nothing but
        // itself and EMPTY.
        if (source.vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        out->vt = VT_NULL;
        return S_OK;
    }
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH)
        return ToObject(source, vt, out);
    if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH)
        return ConvertObjectValue(source, lcid, flags, vt, out);
    if (vt == VT_BSTR)
        return ToText(source, lcid, flags, out);
    if (source.vt == VT_BSTR)
        return FromText(source.bstrVal, lcid, vt, out);
    if (vt == VT_ERROR || source.vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    const auto n = NumberOf(source);
    if (!n)
        return DISP_E_TYPEMISMATCH;
    return FromNumber(*n, vt, out);
}

} // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, WORD flags, VARTYPE vt)
{
    return VariantChangeTypeEx(dest, source, LOCALE_USER_DEFAULT, flags, vt);
}

// Builds the result in a local VARIANT and touches dest last. That way dest keeps its value if the
// conversion fails, and dest and source may be the same object.
HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* source, LCID lcid, WORD flags, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (!rux::IsValidVariantType(source->vt) || !rux::IsValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    VARIANT referenced;
    VariantInit(&referenced);
    if (source->vt & VT_BYREF) {
        if (HRESULT hr = VariantCopyInd(&referenced, source); FAILED(hr))
            return hr;
    }
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = Convert(source->vt & VT_BYREF ? referenced : *source, lcid, flags, vt, &result);
    VariantClear(&referenced);
    if (SUCCEEDED(hr)) {
        // source must not be read from here on, since it may be dest.
        if (hr = VariantClear(dest); SUCCEEDED(hr)) {
            *dest = result;
            // The plain copy handed ownership to dest, so result must not be cleared on this path.
            return S_OK;
        }
    }
    VariantClear(&result);
    return hr;
}
