/*
 * Holds the type rules and small copy helpers that the VARIANT and SAFEARRAY code share. Sizes
 * drive plain memory copies and array layout, and a size of 0 marks a type that cannot be stored
 * by value.
 */
#include "platform/oleaut/variant/VarTypeInfo.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux {

std::size_t ValueSize(VARTYPE baseType)
{
    switch (baseType) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

bool IsValidVariantType(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    // A VARIANT cannot directly contain another one; it can only refer to one or hold an array of
    // them.
    if (base == VT_VARIANT)
        return (vt & (VT_ARRAY | VT_BYREF)) != 0;
    if (base == VT_EMPTY || base == VT_NULL)
        return vt == base;
    if (base == VT_DECIMAL)
        return vt == base; // a DECIMAL takes more room than this VARIANT has
    return ValueSize(base) != 0;
}

HRESULT CopyBstr(BSTR text, BSTR* copy)
{
    *copy = text ? SysAllocStringByteLen(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : nullptr;
    // A null copy of a null text is a success, not a shortage of memory.
    return text && !*copy ? E_OUTOFMEMORY : S_OK;
}

IUnknown* AddedReference(IUnknown* unknown)
{
    // Null passes through, so callers can store the result without a check.
    if (unknown)
        unknown->AddRef();
    return unknown;
}

} // namespace rux
