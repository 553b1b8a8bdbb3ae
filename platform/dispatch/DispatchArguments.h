#pragma once
// The arguments of one late-bound call, read by parameter position. The
// generated Invoke thunks use it: they check the call's shape, read each
// argument coerced to its parameter's type, and write by-reference results back.
//
// rgvarg holds the named arguments first, then the positional ones last first:
// the first positional argument is rgvarg[cArgs - 1]. A property put passes its
// value as the named argument DISPID_PROPERTYPUT, which is the last parameter.

#include "platform/oleaut/variant/Dispatch.h"

#include <array>
#include <vector>

// An owned VARIANT, cleared when it goes.
class ArgumentValue {
public:
    ArgumentValue();
    // An empty value of that type (VT_VARIANT: VT_EMPTY).
    explicit ArgumentValue(VARTYPE type);
    ~ArgumentValue();
    ArgumentValue(const ArgumentValue&) = delete;
    ArgumentValue& operator=(const ArgumentValue&) = delete;

    // Hands the value to *result (overwritten, not cleared), or drops it when result is null.
    void MoveTo(VARIANT* result);

    VARIANT value;
};

// An [out] or [in, out] argument: the value the member works on, and the
// caller's VARIANT it is written back into after a successful call.
class ByRefArgument : public ArgumentValue {
public:
    explicit ByRefArgument(VARTYPE type) : ArgumentValue(type), type(type) {}

    // Stores the value into the caller's variable, converting it to the
    // variable's type; the variable's old value is freed. Nothing happens when
    // the caller passed no variable (a missing optional or a plain value).
    HRESULT WriteBack();

private:
    friend class DispatchArguments;
    VARTYPE type;
    VARIANT* target = nullptr;
};

// An interface pointer argument, obtained with QueryInterface for the parameter's IID.
class InterfaceArgument {
public:
    InterfaceArgument() = default;
    ~InterfaceArgument();
    InterfaceArgument(const InterfaceArgument&) = delete;
    InterfaceArgument& operator=(const InterfaceArgument&) = delete;

    template <class Interface>
    Interface* As() const
    {
        return static_cast<Interface*>(pointer);
    }

private:
    friend class DispatchArguments;
    IUnknown* pointer = nullptr;
};

class DispatchArguments {
public:
    // params may be null for a call without arguments; argError may be null.
    DispatchArguments(DISPPARAMS* params, UINT* argError);

    // Checks the call against a member with `count` parameters (retval and lcid
    // not counted) of which the first `required` must be given, and maps named
    // arguments to positions. DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTFOUND or
    // DISP_E_PARAMNOTOPTIONAL (argError set) when the call does not fit.
    HRESULT Check(UINT required, UINT count);

    // The argument for a parameter, null when the caller left it out.
    VARIANT* Find(UINT position) const;

    // A copy of the argument coerced to `type` (VT_VARIANT: the value itself,
    // by-reference resolved). Left out: VT_ERROR DISP_E_PARAMNOTFOUND for an
    // optional VARIANT, else DISP_E_PARAMNOTOPTIONAL. DISP_E_TYPEMISMATCH or
    // DISP_E_OVERFLOW with argError set when it cannot be converted.
    HRESULT Read(UINT position, VARTYPE type, ArgumentValue& argument) const;
    // As Read, but a left-out argument gives `fallback` (an optional parameter's default).
    HRESULT ReadOptional(UINT position, VARTYPE type, const VARIANT& fallback, ArgumentValue& argument) const;
    // As ReadOptional with a text default.
    HRESULT ReadOptional(UINT position, VARTYPE type, const OLECHAR* fallbackText, ArgumentValue& argument) const;
    // An interface pointer for `iid`; a null or empty argument gives null.
    HRESULT ReadInterface(UINT position, REFIID iid, InterfaceArgument& argument) const;
    // An [out] or [in, out] argument. For [in, out] the current value is read
    // through the reference (or from a plain value); an [out] starts empty.
    HRESULT ReadByRef(UINT position, bool readValue, ByRefArgument& argument) const;
    // For an [in, out] interface parameter read with ReadByRef: moves the
    // pointer the argument holds out as `iid` into *object (null for none);
    // DISP_E_TYPEMISMATCH (argError set) when the object does not have it.
    HRESULT TakeInterface(UINT position, REFIID iid, ByRefArgument& argument, void** object) const;

    // What the thunk returns when the member failed: with an EXCEPINFO, the
    // failure is described there (with the source and description of the
    // thread's error object, which is taken) and DISP_E_EXCEPTION returned, as
    // automation does; without one, the member's result itself.
    static HRESULT MemberFailed(HRESULT result, EXCEPINFO* exception);

private:
    HRESULT Mismatch(UINT position, HRESULT result) const;
    HRESULT Coerce(UINT position, const VARIANT& source, VARTYPE type, VARIANT* target) const;

    // The argument of one parameter (null when left out) and where it stands in rgvarg.
    struct Slot {
        VARIANT* argument = nullptr;
        UINT rgvargIndex = 0;
    };
    // Most members have a few parameters: their slots are kept without allocating.
    static constexpr UINT kInlineSlots = 8;

    Slot& SlotAt(UINT position) { return slotCount <= kInlineSlots ? inlineSlots[position] : moreSlots[position]; }
    const Slot& SlotAt(UINT position) const
    {
        return slotCount <= kInlineSlots ? inlineSlots[position] : moreSlots[position];
    }
    UINT RgvargIndex(UINT position) const { return position < slotCount ? SlotAt(position).rgvargIndex : 0; }

    DISPPARAMS* params;
    UINT* argError;
    UINT slotCount = 0;
    std::array<Slot, kInlineSlots> inlineSlots{};
    std::vector<Slot> moreSlots;
};
