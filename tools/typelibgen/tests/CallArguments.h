#pragma once
// Builds the DISPPARAMS of a late-bound call from arguments given first to
// last, as a caller writes them, and frees the values it owns afterwards.

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/Dispatch.h"

#include <vector>

class CallArguments {
public:
    CallArguments() = default;
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;
    ~CallArguments()
    {
        for (VARIANT& v : values)
            VariantClear(&v);
    }

    CallArguments& Add(const VARIANT& value)
    {
        values.push_back(value);
        return *this;
    }
    CallArguments& Long(LONG value)
    {
        VARIANT v{};
        v.vt = VT_I4;
        v.lVal = value;
        return Add(v);
    }
    CallArguments& Double(DOUBLE value)
    {
        VARIANT v{};
        v.vt = VT_R8;
        v.dblVal = value;
        return Add(v);
    }
    CallArguments& Text(const OLECHAR* text)
    {
        VARIANT v{};
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(text);
        return Add(v);
    }
    CallArguments& Object(IDispatch* object)
    {
        VARIANT v{};
        v.vt = VT_DISPATCH;
        v.pdispVal = object;
        if (object)
            object->AddRef();
        return Add(v);
    }
    // A reference to the caller's variable; the variable stays the caller's.
    CallArguments& ByRef(VARTYPE type, void* variable)
    {
        VARIANT v{};
        v.vt = VT_BYREF | type;
        v.byref = variable;
        return Add(v);
    }
    // An optional argument left out in the middle of the list.
    CallArguments& Missing()
    {
        VARIANT v{};
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return Add(v);
    }
    // The last argument goes as the named argument DISPID_PROPERTYPUT.
    CallArguments& AsPut()
    {
        named = true;
        return *this;
    }

    DISPPARAMS* Params()
    {
        reversed.assign(values.rbegin(), values.rend());
        params.rgvarg = reversed.empty() ? nullptr : reversed.data();
        params.cArgs = static_cast<UINT>(reversed.size());
        params.rgdispidNamedArgs = named ? &putId : nullptr;
        params.cNamedArgs = named ? 1 : 0;
        return &params;
    }

    // rgvarg holds copies: values are freed from `values`, so a callee must not keep them.
    std::vector<VARIANT> values;

private:
    std::vector<VARIANT> reversed;
    DISPPARAMS params{};
    DISPID putId = DISPID_PROPERTYPUT;
    bool named = false;
};
