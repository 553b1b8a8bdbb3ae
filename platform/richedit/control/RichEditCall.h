#pragma once
// One late-bound call of a rich-text control member: its arguments by
// position, out arguments written back, and the result.

#include "platform/dispatch/DispatchArguments.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>

namespace rux::richedit {

class RichEditCall {
public:
    RichEditCall(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argError)
        : flags_(flags), arguments_(params, argError), result_(result)
    {
    }

    bool IsPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    HRESULT Check(UINT required, UINT count) { return arguments_.Check(required, count); }
    // An argument as a number or text; fallback when the caller left it out.
    LONG Long(UINT position, LONG fallback = 0) const;
    std::wstring Text(UINT position) const;
    // Writes value into the caller's by-reference variable at position, converted to its type.
    HRESULT Out(UINT position, CComVariant value) const;
    void Return(CComVariant value);

private:
    WORD flags_;
    DispatchArguments arguments_;
    VARIANT* result_;
};

} // namespace rux::richedit
