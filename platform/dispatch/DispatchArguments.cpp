/*
 * Turns the raw argument array of a late-bound call into typed values and carries results and
 * errors back. Check must run first: it fills the slots that map parameter positions to rgvarg
 * entries, and until then Find treats every argument as left out. The Read methods look a position
 * up with Find and convert through Coerce, which reports a failing argument through Mismatch.
 * After the member has run, WriteBack stores by-reference results in the caller's variables, or
 * MemberFailed describes the failure.
 */
#include "platform/dispatch/DispatchArguments.h"

#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <cstring>

namespace {

// Automation marks an omitted optional argument with this error value, so an entry can be present
// in rgvarg and still count as left out.
bool IsLeftOut(const VARIANT& argument)
{
    return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND;
}

// Bytes a by-reference VARIANT points at for a given type.
size_t StorageSize(VARTYPE type)
{
    // An array is held through a pointer to its descriptor, whatever its element type, so this
    // test comes before the element type is looked at.
    if (type & VT_ARRAY)
        return sizeof(void*);
    switch (type & VT_TYPEMASK) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY: return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(void*);
    // Zero means that the type cannot be stored through a reference here; StoreThroughReference
    // and IsPlainNumber both rely on it.
    default: return 0;
    }
}

// A value held wholly inside the VARIANT, copied without any resource of its own.
bool IsPlainNumber(VARTYPE type)
{
    // The flags must be tested here because StorageSize masks VT_BYREF away and would give a size
    // for a reference too.
    const bool owned = (type & (VT_ARRAY | VT_BYREF)) != 0 || type == VT_BSTR || type == VT_DISPATCH ||
                       type == VT_UNKNOWN;
    return !owned && StorageSize(type) != 0;
}

// Moves `value` (already of the referenced type) into the caller's variable,
// freeing what the variable held.
HRESULT StoreThroughReference(VARIANT* target, VARIANT& value)
{
    const VARTYPE type = target->vt & ~VT_BYREF;
    if (target->byref == nullptr)
        return E_POINTER;
    // The referenced VARIANT takes over the contents by a plain copy. Marking the source empty
    // keeps its owner from freeing the same string or object again.
    if (type == VT_VARIANT) {
        VariantClear(target->pvarVal);
        *target->pvarVal = value;
        value.vt = VT_EMPTY;
        return S_OK;
    }
    const size_t size = StorageSize(type);
    if (size == 0)
        return DISP_E_TYPEMISMATCH;
    // The old contents are dressed up as a VARIANT of their type so that VariantClear frees a
    // string, object or array; for a number it frees nothing. The union members share one address,
    // so copying `size` bytes fits each type.
    VARIANT old{};
    old.vt = type;
    std::memcpy(&old.llVal, target->byref, size);
    VariantClear(&old);
    std::memcpy(target->byref, &value.llVal, size);
    // Ownership has moved to the caller's variable, so the source must forget it before its
    // destructor clears it.
    value = VARIANT{};
    return S_OK;
}

} // namespace

ArgumentValue::ArgumentValue() : value{} {}

ArgumentValue::ArgumentValue(VARTYPE type) : value{}
{
    // VT_VARIANT is valid only together with a flag such as VT_BYREF, so a parameter of that type
    // starts as VT_EMPTY.
    value.vt = type == VT_VARIANT ? VARTYPE(VT_EMPTY) : type;
}

ArgumentValue::~ArgumentValue()
{
    VariantClear(&value);
}

void ArgumentValue::MoveTo(VARIANT* result)
{
    if (result == nullptr) {
        VariantClear(&value);
        return;
    }
    *result = value;
    // The copy above was shallow; resetting the source leaves *result as the sole owner.
    value = VARIANT{};
}

HRESULT ByRefArgument::WriteBack()
{
    if (target == nullptr)
        return S_OK;
    const VARTYPE targetType = target->vt & ~VT_BYREF;
    // No conversion is needed when the variable takes a whole VARIANT or already has the value's
    // type.
    if (targetType == VT_VARIANT || targetType == value.vt)
        return StoreThroughReference(target, value);
    // A value of another type is converted into a temporary first, so a failed conversion leaves
    // the caller's variable unchanged. For example, a VT_I4 result of 70000 does not fit a VT_I2
    // variable and gives DISP_E_OVERFLOW.
    VARIANT converted{};
    HRESULT hr = VariantChangeType(&converted, &value, 0, targetType);
    if (FAILED(hr))
        return hr;
    VariantClear(&value);
    return StoreThroughReference(target, converted);
}

InterfaceArgument::~InterfaceArgument()
{
    // Releases the reference that QueryInterface added in ReadInterface.
    if (pointer)
        pointer->Release();
}

DispatchArguments::DispatchArguments(DISPPARAMS* params, UINT* argError) : params(params), argError(argError) {}

HRESULT DispatchArguments::Check(UINT required, UINT count)
{
    const UINT total = params ? params->cArgs : 0;
    const UINT named = params ? params->cNamedArgs : 0;
    // The counts and arrays come from the caller. More named arguments than arguments would make
    // the subtraction below wrap around.
    if (named > total || (total > 0 && params->rgvarg == nullptr) ||
        (named > 0 && params->rgdispidNamedArgs == nullptr))
        return E_INVALIDARG;
    const UINT positional = total - named;
    if (positional > count)
        return DISP_E_BADPARAMCOUNT;
    // SlotAt picks the inline or the allocated slots by slotCount, so it must be set before the
    // first use of SlotAt.
    slotCount = count;
    if (count <= kInlineSlots)
        inlineSlots.fill(Slot{});
    else
        moreSlots.assign(count, Slot{});
    // With cArgs = 3 and one named argument, positional is 2: position 0 gets rgvarg[2], position
    // 1 gets rgvarg[1], and rgvarg[0] is left for the named one.
    for (UINT i = 0; i < positional; ++i)
        SlotAt(i) = Slot{&params->rgvarg[total - 1 - i], total - 1 - i};
    for (UINT k = 0; k < named; ++k) {
        const DISPID id = params->rgdispidNamedArgs[k];
        UINT position;
        // The value of a property put goes to the last parameter. For an indexed property with
        // count = 2, the index is position 0 and the value position 1.
        if (id == DISPID_PROPERTYPUT && count > 0)
            position = count - 1;
        else if (id >= 0 && static_cast<UINT>(id) < count)
            position = static_cast<UINT>(id);
        else
            return Mismatch(k, DISP_E_PARAMNOTFOUND);
        // A parameter may be given once only, so a named argument that hits a filled slot is
        // refused.
        if (SlotAt(position).argument != nullptr)
            return Mismatch(k, DISP_E_PARAMNOTFOUND);
        SlotAt(position) = Slot{&params->rgvarg[k], k};
    }
    for (UINT i = 0; i < required; ++i) {
        const Slot& slot = SlotAt(i);
        // A required parameter with no entry at all means too few arguments. One passed with the
        // left-out marker has an entry, so argError can point at it.
        if (slot.argument == nullptr)
            return DISP_E_BADPARAMCOUNT;
        if (IsLeftOut(*slot.argument))
            return Mismatch(slot.rgvargIndex, DISP_E_PARAMNOTOPTIONAL);
    }
    return S_OK;
}

VARIANT* DispatchArguments::Find(UINT position) const
{
    if (position >= slotCount)
        return nullptr;
    VARIANT* argument = SlotAt(position).argument;
    return argument == nullptr || IsLeftOut(*argument) ? nullptr : argument;
}

HRESULT DispatchArguments::Mismatch(UINT rgvargPosition, HRESULT result) const
{
    if (argError)
        *argError = rgvargPosition;
    return result;
}

HRESULT DispatchArguments::Coerce(UINT position, const VARIANT& source, VARTYPE type, VARIANT* target) const
{
    // A number of the parameter's own type owns nothing: it is taken as it stands.
    if (source.vt == type && target->vt == VT_EMPTY && IsPlainNumber(type)) {
        *target = source;
        return S_OK;
    }
    VARIANT plain{};
    const VARIANT* from = &source;
    if (source.vt & VT_BYREF) {
        // The reference is resolved into a copy owned here, which is cleared below whether the
        // conversion succeeds or not.
        HRESULT hr = VariantCopyInd(&plain, &source);
        if (FAILED(hr))
            return Mismatch(RgvargIndex(position), hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH);
        from = &plain;
    }
    HRESULT hr = S_OK;
    if (type == VT_VARIANT)
        hr = VariantCopy(target, from);
    else if (from->vt == type)
        hr = VariantCopy(target, from);
    else
        hr = VariantChangeType(target, from, 0, type);
    VariantClear(&plain);
    if (FAILED(hr)) {
        target->vt = VT_EMPTY;
        if (hr == E_OUTOFMEMORY)
            return hr;
        // Overflow keeps its own code and other conversion failures become a type mismatch: 70000
        // read as VT_I2 overflows, while the text "abc" read as VT_I4 is a mismatch.
        return Mismatch(RgvargIndex(position), hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH);
    }
    return S_OK;
}

HRESULT DispatchArguments::Read(UINT position, VARTYPE type, ArgumentValue& argument) const
{
    // Clearing frees the value of an earlier read and leaves VT_EMPTY, which the quick path in
    // Coerce requires.
    VariantClear(&argument.value);
    const VARIANT* source = Find(position);
    if (source == nullptr) {
        if (type == VT_VARIANT) {
            // The member receives the left-out marker itself and can tell an omitted argument from
            // an empty one.
            argument.value.vt = VT_ERROR;
            argument.value.scode = DISP_E_PARAMNOTFOUND;
            return S_OK;
        }
        const VARIANT empty{};
        return Coerce(position, empty, type, &argument.value);
    }
    return Coerce(position, *source, type, &argument.value);
}

HRESULT DispatchArguments::ReadOptional(UINT position, VARTYPE type, const VARIANT& fallback,
                                        ArgumentValue& argument) const
{
    const VARIANT* source = Find(position);
    if (source != nullptr)
        return Read(position, type, argument);
    VariantClear(&argument.value);
    // The default passes through the same conversion as a given argument, so its type may differ
    // from the parameter's.
    return Coerce(position, fallback, type, &argument.value);
}

HRESULT DispatchArguments::ReadOptional(UINT position, VARTYPE type, const OLECHAR* fallbackText,
                                        ArgumentValue& argument) const
{
    if (Find(position) != nullptr)
        return Read(position, type, argument);
    // The temporary owns the string and frees it on return; Coerce leaves its own copy or
    // conversion in the argument. A default text of "5" for a VT_I4 parameter gives the number 5.
    ArgumentValue fallback(VT_BSTR);
    fallback.value.bstrVal = SysAllocString(fallbackText);
    if (fallback.value.bstrVal == nullptr)
        return E_OUTOFMEMORY;
    VariantClear(&argument.value);
    return Coerce(position, fallback.value, type, &argument.value);
}

HRESULT DispatchArguments::ReadInterface(UINT position, REFIID iid, InterfaceArgument& argument) const
{
    const VARIANT* source = Find(position);
    // Script callers may pass a variable that refers to another VARIANT; the loop follows such
    // references to the value and stops at a null one.
    while (source != nullptr && source->vt == (VT_BYREF | VT_VARIANT))
        source = source->pvarVal;
    if (source == nullptr)
        return S_OK;
    IUnknown* object = nullptr;
    switch (source->vt) {
    case VT_EMPTY:
    case VT_NULL: return S_OK;
    case VT_DISPATCH: object = source->pdispVal; break;
    case VT_UNKNOWN: object = source->punkVal; break;
    // The object is only borrowed from the caller's variable, so nothing is released here; the
    // reference kept in the argument is the one QueryInterface adds.
    case VT_BYREF | VT_DISPATCH: object = source->ppdispVal ? *source->ppdispVal : nullptr; break;
    case VT_BYREF | VT_UNKNOWN: object = source->ppunkVal ? *source->ppunkVal : nullptr; break;
    default: return Mismatch(RgvargIndex(position), DISP_E_TYPEMISMATCH);
    }
    if (object == nullptr)
        return S_OK;
    void* wanted = nullptr;
    if (FAILED(object->QueryInterface(iid, &wanted)) || wanted == nullptr)
        return Mismatch(RgvargIndex(position), DISP_E_TYPEMISMATCH);
    argument.pointer = static_cast<IUnknown*>(wanted);
    return S_OK;
}

HRESULT DispatchArguments::ReadByRef(UINT position, bool readValue, ByRefArgument& argument) const
{
    const VARTYPE type = argument.type;
    VARIANT* source = Find(position);
    if (source == nullptr)
        return S_OK;
    // Only a reference gives WriteBack a target. A plain value can still be read, but its result
    // goes nowhere.
    if (source->vt & VT_BYREF) {
        if (source->byref == nullptr)
            return Mismatch(RgvargIndex(position), E_POINTER);
        argument.target = source;
    }
    // For an [out] parameter the value stays as the constructor typed it, and the caller's old
    // contents are not read.
    if (!readValue)
        return S_OK;
    // Coerce needs an empty target. This reset frees nothing, so the argument must be fresh and
    // not hold a value from an earlier read.
    argument.value = VARIANT{};
    HRESULT hr = Coerce(position, *source, type, &argument.value);
    if (FAILED(hr)) {
        // After a failed read the target is dropped, so that a later WriteBack leaves the caller's
        // variable alone.
        argument.target = nullptr;
        argument.value = VARIANT{};
        argument.value.vt = type == VT_VARIANT ? VARTYPE(VT_EMPTY) : type;
    }
    return hr;
}

HRESULT DispatchArguments::TakeInterface(UINT position, REFIID iid, ByRefArgument& argument, void** object) const
{
    *object = nullptr;
    VARIANT& value = argument.value;
    IUnknown* held = nullptr;
    if (value.vt == VT_DISPATCH)
        held = value.pdispVal;
    else if (value.vt == VT_UNKNOWN)
        held = value.punkVal;
    if (held == nullptr)
        return S_OK;
    // The reference leaves the argument before it is released below; otherwise clearing the
    // argument would release it a second time. The type stays, now with a null pointer.
    value.punkVal = nullptr;
    const HRESULT hr = held->QueryInterface(iid, object);
    held->Release();
    if (FAILED(hr) || *object == nullptr) {
        *object = nullptr;
        return Mismatch(RgvargIndex(position), DISP_E_TYPEMISMATCH);
    }
    return S_OK;
}

HRESULT DispatchArguments::MemberFailed(HRESULT result, EXCEPINFO* exception)
{
    if (exception == nullptr)
        return result;
    *exception = EXCEPINFO{};
    // The member's own code travels in scode, since the return value becomes DISP_E_EXCEPTION. The
    // texts fetched below belong to whoever receives the EXCEPINFO.
    exception->scode = result;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info != nullptr) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
        // Left for the thread too, so that a caller of the same thread sees it as after a direct call.
        SetErrorInfo(0, info);
        info->Release();
    }
    return DISP_E_EXCEPTION;
}
