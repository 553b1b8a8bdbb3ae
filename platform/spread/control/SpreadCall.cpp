/*
 * Turns the loosely typed arguments of a late-bound call into C++ values and puts the answer back
 * in the form the caller expects. A member first checks the argument count, then reads by position
 * through the typed readers, which leave conversion to DispatchArguments and report failure as an
 * HRESULT. Answers leave by two ways, the result slot or a variable the caller passed by
 * reference, and a caller may have supplied neither. Finish comes last and decides how a failure
 * is reported.
 */
#include "platform/spread/control/SpreadCall.h"

#include "platform/base/HResult.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::spread {

SpreadCall::SpreadCall(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argError)
    : flags_(flags), arguments_(params, argError), result_(result)
{
}

// On failure the value is left untouched, here and in the other readers, so a caller can preset a
// default but must still look at the HRESULT.
HRESULT SpreadCall::Long(UINT position, LONG* value) const
{
    // A 32-bit integer passed by value, the form of almost every cell address, needs no conversion.
    if (const VARIANT* raw = arguments_.Find(position); raw != nullptr && raw->vt == VT_I4) {
        *value = raw->lVal;
        return S_OK;
    }
    ArgumentValue argument;
    HRESULT hr = arguments_.Read(position, VT_I4, argument);
    if (SUCCEEDED(hr))
        *value = argument.value.lVal;
    return hr;
}

HRESULT SpreadCall::Double(UINT position, double* value) const
{
    ArgumentValue argument;
    HRESULT hr = arguments_.Read(position, VT_R8, argument);
    if (SUCCEEDED(hr))
        *value = argument.value.dblVal;
    return hr;
}

HRESULT SpreadCall::Bool(UINT position, bool* value) const
{
    ArgumentValue argument;
    HRESULT hr = arguments_.Read(position, VT_BOOL, argument);
    if (SUCCEEDED(hr))
        *value = argument.value.boolVal != VARIANT_FALSE;
    return hr;
}

HRESULT SpreadCall::Text(UINT position, std::wstring* value) const
{
    ArgumentValue argument;
    HRESULT hr = arguments_.Read(position, VT_BSTR, argument);
    // The length comes from the BSTR itself, so embedded null characters survive. A null BSTR is a
    // valid empty string and is read as one.
    if (SUCCEEDED(hr))
        *value = argument.value.bstrVal != nullptr
                     ? std::wstring(argument.value.bstrVal, SysStringLen(argument.value.bstrVal))
                     : std::wstring();
    return hr;
}

HRESULT SpreadCall::Variant(UINT position, CComVariant* value) const
{
    ArgumentValue argument;
    HRESULT hr = arguments_.Read(position, VT_VARIANT, argument);
    // The argument holder is a local, so the caller gets a copy of its own that outlives it, and a
    // failed copy becomes the reader's result.
    if (SUCCEEDED(hr))
        hr = value->Copy(&argument.value);
    return hr;
}

VARIANT* SpreadCall::ByRefTarget(UINT position) const
{
    VARIANT* argument = arguments_.Find(position);
    return argument != nullptr && (argument->vt & VT_BYREF) ? argument : nullptr;
}

HRESULT SpreadCall::SetByRef(UINT position, const VARIANT& value) const
{
    VARIANT* target = ByRefTarget(position);
    // An argument left out or passed by value has no variable to fill. That counts as success, so
    // members can offer an output without asking whether the caller wants it.
    if (target == nullptr)
        return S_OK;
    // Without the by-reference flag the type names the variable pointed at: VT_I4 | VT_BYREF
    // becomes VT_I4.
    VARTYPE type = static_cast<VARTYPE>(target->vt & ~VT_BYREF);
    if (type == VT_VARIANT) {
        VariantClear(target->pvarVal);
        return VariantCopy(target->pvarVal, &value);
    }
    // The conversion goes into a local first, so a value that does not convert leaves the caller's
    // variable as it was.
    CComVariant converted;
    HRESULT hr = converted.ChangeType(type, &value);
    if (FAILED(hr))
        return hr;
    switch (type) {
    case VT_I2: *target->piVal = converted.iVal; break;
    case VT_I4: *target->plVal = converted.lVal; break;
    case VT_R4: *target->pfltVal = converted.fltVal; break;
    case VT_R8: *target->pdblVal = converted.dblVal; break;
    case VT_DATE: *target->pdate = converted.date; break;
    case VT_BOOL: *target->pboolVal = converted.boolVal; break;
    case VT_BSTR:
        // The caller's old string is freed before its pointer is overwritten. The new string then
        // changes owner, and marking the local empty keeps its destructor from freeing what the
        // caller now holds.
        SysFreeString(*target->pbstrVal);
        *target->pbstrVal = converted.bstrVal;
        converted.vt = VT_EMPTY;
        break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// As in the other Return methods, a null slot means the caller ignores the result. Otherwise the
// slot must already be an initialized VARIANT, because its old content is cleared before the new
// type is set.
void SpreadCall::ReturnLong(LONG value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_I4;
        result_->lVal = value;
    }
}

void SpreadCall::ReturnShort(SHORT value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_I2;
        result_->iVal = value;
    }
}

void SpreadCall::ReturnBool(bool value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_BOOL;
        // Automation's true is -1 with all bits set, not 1, so the C++ bool is mapped and not
        // cast.
        result_->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
}

void SpreadCall::ReturnDouble(double value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_R8;
        result_->dblVal = value;
    }
}

void SpreadCall::ReturnFloat(float value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_R4;
        result_->fltVal = value;
    }
}

void SpreadCall::ReturnText(const std::wstring& value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        result_->vt = VT_BSTR;
        // Allocating by length keeps embedded nulls; the string then belongs to whoever clears the
        // result.
        result_->bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    }
}

void SpreadCall::ReturnVariant(const VARIANT& value)
{
    if (result_ != nullptr) {
        VariantClear(result_);
        VariantCopy(result_, &value);
    }
}

HRESULT SpreadCall::Finish(HRESULT result, EXCEPINFO* exception)
{
    // DISP_E_TYPEMISMATCH from a reader passes through unchanged, for example, while E_FAIL from a
    // member's own work goes to MemberFailed along with the caller's exception record.
    if (FAILED(result) && result != DISP_E_BADPARAMCOUNT && result != DISP_E_TYPEMISMATCH &&
        result != DISP_E_PARAMNOTOPTIONAL && result != DISP_E_PARAMNOTFOUND && result != DISP_E_MEMBERNOTFOUND &&
        result != DISP_E_OVERFLOW)
        return DispatchArguments::MemberFailed(result, exception);
    return result;
}

} // namespace rux::spread
