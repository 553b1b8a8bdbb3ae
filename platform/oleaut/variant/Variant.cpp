// VARIANT lifetime: initialise, clear, copy and copy through a reference.

#include "platform/oleaut/variant/Variant.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/oleaut/variant/VarTypeInfo.h"

#include <cstring>

namespace {

// Fills value (already carrying the type tag) with a deep copy of the value
// of that type at source.
HRESULT CopyValue(VARTYPE vt, const void* source, VARIANT* value)
{
    if (vt & VT_ARRAY)
        return SafeArrayCopy(*static_cast<SAFEARRAY* const*>(source), &value->parray);
    switch (vt) {
    case VT_BSTR: return rux::CopyBstr(*static_cast<const BSTR*>(source), &value->bstrVal);
    case VT_UNKNOWN:
    case VT_DISPATCH: value->punkVal = rux::AddedReference(*static_cast<IUnknown* const*>(source)); return S_OK;
    default: std::memcpy(&value->llVal, source, rux::ValueSize(vt)); return S_OK;
    }
}

// Clears dest and moves value into it; on failure value is released.
HRESULT ReplaceWith(VARIANT* dest, VARIANT* value)
{
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(value);
        return hr;
    }
    *dest = *value;
    return S_OK;
}

} // namespace

void VariantInit(VARIANT* v)
{
    if (v)
        v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    if (!rux::IsValidVariantType(v->vt))
        return DISP_E_BADVARTYPE;
    if (v->vt & VT_BYREF) {
        // The referenced value belongs to whoever made the reference.
    } else if (v->vt & VT_ARRAY) {
        if (HRESULT hr = SafeArrayDestroy(v->parray); FAILED(hr))
            return hr;
    } else if (v->vt == VT_BSTR) {
        SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal) {
        v->punkVal->Release();
    }
    v->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    if (!rux::IsValidVariantType(source->vt))
        return DISP_E_BADVARTYPE;
    // Copy before clearing: the source may live inside what dest holds.
    VARIANT copy = *source;
    if (!(source->vt & VT_BYREF) && source->vt != VT_EMPTY && source->vt != VT_NULL) {
        if (HRESULT hr = CopyValue(source->vt, &source->llVal, &copy); FAILED(hr))
            return hr;
    }
    return ReplaceWith(dest, &copy);
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (!(source->vt & VT_BYREF))
        return VariantCopy(dest, source);
    if (!rux::IsValidVariantType(source->vt) || !source->byref)
        return source->byref ? DISP_E_BADVARTYPE : E_INVALIDARG;
    const VARTYPE vt = source->vt & ~VT_BYREF;
    VARIANT copy = *source;
    copy.vt = vt;
    HRESULT hr = S_OK;
    if (vt == VT_VARIANT) {
        const VARIANT* target = source->pvarVal;
        if (target->vt & VT_BYREF)
            return E_INVALIDARG;
        VariantInit(&copy);
        hr = VariantCopy(&copy, target);
    } else {
        hr = CopyValue(vt, source->byref, &copy);
    }
    if (FAILED(hr))
        return hr;
    return ReplaceWith(dest, &copy);
}
