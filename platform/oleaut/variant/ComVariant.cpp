/*
 * Gives VARIANT the value semantics of a C++ class. Constructors set the type tag together with
 * the matching union member, and copying and clearing go through VariantCopy and VariantClear,
 * which act on that tag. Moves, Attach and Detach hand over the raw bits and mark the giver
 * VT_EMPTY, so one owner remains. Constructors and assignments cannot return an HRESULT, so a
 * failed copy shows up as a VT_ERROR value. The comparison operators share one partial ordering.
 */
#include "platform/oleaut/variant/ComVariant.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/VarCompare.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <compare>
#include <optional>

namespace {

template <class T>
std::partial_ordering Order(T a, T b)
{
    // Floating-point operands can be unordered: with a NaN on either side, ==, < and > all answer
    // false.
    return a <=> b;
}

// Order of two values of the same type; unordered for objects, arrays and
// references, which are only equal when they are the same.
std::partial_ordering CompareSameType(const VARIANT& a, const VARIANT& b)
{
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL: return std::partial_ordering::equivalent;
    case VT_BSTR: {
        const HRESULT r = VarBstrCmp(a.bstrVal, b.bstrVal, LOCALE_USER_DEFAULT, 0);
        return r == VARCMP_LT ? std::partial_ordering::less
                              : (r == VARCMP_GT ? std::partial_ordering::greater : std::partial_ordering::equivalent);
    }
    // Whether plain char is signed depends on the platform; the casts make the byte 0xFF order as
    // -1 everywhere.
    case VT_I1: return Order(static_cast<signed char>(a.cVal), static_cast<signed char>(b.cVal));
    case VT_I2: return Order(a.iVal, b.iVal);
    // VARIANT_TRUE is -1 and VARIANT_FALSE is 0, so true sorts before false.
    case VT_BOOL: return Order(a.boolVal, b.boolVal);
    case VT_I4:
    case VT_INT: return Order(a.lVal, b.lVal);
    case VT_ERROR: return Order(a.scode, b.scode);
    case VT_I8: return Order(a.llVal, b.llVal);
    case VT_UI1: return Order(a.bVal, b.bVal);
    case VT_UI2: return Order(a.uiVal, b.uiVal);
    case VT_UI4:
    case VT_UINT: return Order(a.ulVal, b.ulVal);
    case VT_UI8: return Order(a.ullVal, b.ullVal);
    case VT_R4: return Order(a.fltVal, b.fltVal);
    case VT_R8: return Order(a.dblVal, b.dblVal);
    case VT_DATE: return Order(a.date, b.date);
    // Both amounts carry the same fixed scale, so comparing the raw integers compares the amounts
    // without rounding.
    case VT_CY: return Order(a.cyVal.int64, b.cyVal.int64);
    // byref shares its storage with the object and array pointers, so this one test covers them
    // all. Two arrays with the same contents but different descriptors are therefore not equal.
    default: return a.byref == b.byref ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
    }
}

std::partial_ordering Compare(const VARIANT& a, const VARIANT& b)
{
    // No conversion is tried: an int 1 is VT_I4 and a long 1 is VT_I8, so they are neither equal,
    // less nor greater.
    if (a.vt != b.vt)
        return std::partial_ordering::unordered;
    return CompareSameType(a, b);
}

} // namespace

CComVariant::CComVariant() noexcept
{
    vt = VT_EMPTY;
}

CComVariant::CComVariant(const VARIANT& source)
{
    // Copy clears the old value by its tag, so the tag must be valid before the call; a random one
    // could free a random pointer.
    vt = VT_EMPTY;
    Copy(&source);
}

CComVariant::CComVariant(const CComVariant& source) : CComVariant(static_cast<const VARIANT&>(source)) {}

CComVariant::CComVariant(CComVariant&& source) noexcept : VARIANT(source)
{
    // The bits were copied, not the resources. Without this both destructors would free the same
    // BSTR, array or reference.
    source.vt = VT_EMPTY;
}

CComVariant::~CComVariant()
{
    Clear();
}

CComVariant::CComVariant(LPCOLESTR text)
{
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
    // A null result is an error only when there was text to copy.
    if (text && !bstrVal)
        SetError(E_OUTOFMEMORY);
}

CComVariant::CComVariant(const CComBSTR& text)
{
    vt = VT_BSTR;
    bstrVal = text.Copy();
    if (text.m_str && !bstrVal)
        SetError(E_OUTOFMEMORY);
}

CComVariant::CComVariant(bool value)
{
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CComVariant::CComVariant(int value, VARTYPE type)
{
    if (type != VT_I4 && type != VT_INT && type != VT_ERROR) {
        SetError(E_INVALIDARG);
        return;
    }
    vt = type;
    lVal = value;
}

CComVariant::CComVariant(unsigned int value, VARTYPE type)
{
    if (type != VT_UI4 && type != VT_UINT) {
        SetError(E_INVALIDARG);
        return;
    }
    vt = type;
    ulVal = value;
}

CComVariant::CComVariant(char value)
{
    vt = VT_I1, cVal = value;
}
CComVariant::CComVariant(BYTE value)
{
    vt = VT_UI1, bVal = value;
}
CComVariant::CComVariant(short value)
{
    vt = VT_I2, iVal = value;
}
CComVariant::CComVariant(unsigned short value)
{
    vt = VT_UI2, uiVal = value;
}
CComVariant::CComVariant(long value)
{
    // VT_I8 holds a long whether the platform makes it 32 or 64 bits wide.
    vt = VT_I8, llVal = value;
}
CComVariant::CComVariant(long long value)
{
    vt = VT_I8, llVal = value;
}
CComVariant::CComVariant(unsigned long value)
{
    vt = VT_UI8, ullVal = value;
}
CComVariant::CComVariant(unsigned long long value)
{
    vt = VT_UI8, ullVal = value;
}
CComVariant::CComVariant(float value)
{
    vt = VT_R4, fltVal = value;
}

CComVariant::CComVariant(double value, VARTYPE type)
{
    if (type != VT_R8 && type != VT_DATE) {
        SetError(E_INVALIDARG);
        return;
    }
    vt = type;
    // A date is stored as a double in the same place, so one assignment serves both types.
    dblVal = value;
}

CComVariant::CComVariant(CY value)
{
    vt = VT_CY, cyVal = value;
}

CComVariant::CComVariant(IDispatch* object)
{
    vt = VT_DISPATCH;
    pdispVal = object;
    // This reference is the one VariantClear releases later.
    if (object)
        object->AddRef();
}

CComVariant::CComVariant(IUnknown* object)
{
    vt = VT_UNKNOWN;
    punkVal = object;
    if (object)
        object->AddRef();
}

CComVariant::CComVariant(const SAFEARRAY* array)
{
    auto* source = const_cast<SAFEARRAY*>(array);
    VARTYPE elementType = VT_EMPTY;
    if (array && FAILED(SafeArrayGetVartype(source, &elementType))) {
        SetError(E_INVALIDARG);
        return;
    }
    vt = VT_ARRAY | elementType;
    // SafeArrayCopy nulls parray before it can fail, so SetError finds no array to free.
    if (HRESULT hr = SafeArrayCopy(source, &parray); FAILED(hr))
        SetError(hr);
}

CComVariant& CComVariant::operator=(const CComVariant& source)
{
    Copy(&source);
    return *this;
}

CComVariant& CComVariant::operator=(CComVariant&& source) noexcept
{
    // Clearing first would destroy the value about to be moved if both sides were the same object.
    if (this != &source) {
        Clear();
        static_cast<VARIANT&>(*this) = source;
        source.vt = VT_EMPTY;
    }
    return *this;
}

CComVariant& CComVariant::operator=(const VARIANT& source)
{
    Copy(&source);
    return *this;
}

HRESULT CComVariant::Clear()
{
    return VariantClear(this);
}

HRESULT CComVariant::Copy(const VARIANT* source)
{
    const HRESULT hr = VariantCopy(this, source);
    // Afterwards the previous value is gone too; a null source, for example, leaves VT_ERROR with
    // E_INVALIDARG.
    if (FAILED(hr))
        SetError(hr);
    return hr;
}

HRESULT CComVariant::Attach(VARIANT* source)
{
    if (!source)
        return E_INVALIDARG;
    if (source == this)
        return S_OK;
    // Clearing fails while a held array is locked; both variants then keep their values.
    if (HRESULT hr = Clear(); FAILED(hr))
        return hr;
    static_cast<VARIANT&>(*this) = *source;
    source->vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::Detach(VARIANT* dest)
{
    if (!dest)
        return E_POINTER;
    if (dest == this)
        return S_OK;
    // Only after dest is cleared is anything handed over, so on failure this object still owns its
    // value.
    if (HRESULT hr = VariantClear(dest); FAILED(hr))
        return hr;
    *dest = *this;
    vt = VT_EMPTY;
    return S_OK;
}

HRESULT CComVariant::ChangeType(VARTYPE type, const VARIANT* source)
{
    // With no source the conversion runs in place. A failure is only returned here, not stored as
    // VT_ERROR the way Copy does it.
    return VariantChangeType(this, source ? source : this, 0, type);
}

bool CComVariant::operator==(const VARIANT& other) const
{
    // An unordered result compares false with 0 in all three operators, so a false == does not
    // imply that < or > is true.
    return Compare(*this, other) == 0;
}

bool CComVariant::operator<(const VARIANT& other) const
{
    return Compare(*this, other) < 0;
}

bool CComVariant::operator>(const VARIANT& other) const
{
    return Compare(*this, other) > 0;
}

void CComVariant::SetError(HRESULT error)
{
    // The old value must be freed while vt still says what it is; overwriting the tag first would
    // leak it.
    VariantClear(this);
    vt = VT_ERROR;
    scode = error;
}
