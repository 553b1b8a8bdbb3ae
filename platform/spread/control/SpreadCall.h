#pragma once
// One late-bound call of a control member: the kind of call, its arguments by
// position and the result slot, with typed readers and writers.

#include "platform/dispatch/DispatchArguments.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>

namespace rux::spread {

class SpreadCall {
public:
    SpreadCall(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argError);

    bool IsPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    // Checks the call against `count` parameters (a put's value counted, last), `required` of them given.
    HRESULT Check(UINT required, UINT count) { return arguments_.Check(required, count); }
    bool Has(UINT position) const { return arguments_.Find(position) != nullptr; }

    HRESULT Long(UINT position, LONG* value) const;
    HRESULT Double(UINT position, double* value) const;
    HRESULT Bool(UINT position, bool* value) const;
    HRESULT Text(UINT position, std::wstring* value) const;
    HRESULT Variant(UINT position, CComVariant* value) const;
    // The argument as the caller passed it (null when left out), for arrays filled in place.
    VARIANT* Raw(UINT position) const { return arguments_.Find(position); }
    // Writes value into the caller's by-reference variable at position (converted to its type).
    HRESULT SetByRef(UINT position, const VARIANT& value) const;
    // The caller's by-reference variable, or null when the argument is not by reference.
    VARIANT* ByRefTarget(UINT position) const;

    void ReturnLong(LONG value);
    void ReturnShort(SHORT value);
    void ReturnBool(bool value);
    void ReturnDouble(double value);
    void ReturnFloat(float value);
    void ReturnText(const std::wstring& value);
    void ReturnVariant(const VARIANT& value);

    // A member's result as Invoke answers it: errors in the call itself as they
    // are, any other failure as an exception with the member's error info.
    static HRESULT Finish(HRESULT result, EXCEPINFO* exception);

private:
    WORD flags_;
    DispatchArguments arguments_;
    VARIANT* result_;
};

} // namespace rux::spread
