/*
 * Gives the variant tests a COM object whose references they can count and whose value they can
 * set. Conversions query it and read its value through the usual interface calls, so a missing or
 * extra Release shows in the count afterwards.
 */
#pragma once
// A dispatch object on the stack that counts its references and answers
// its value property (DISPID_VALUE) with a stored VARIANT.

#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/Dispatch.h"

namespace rux::test {

class FakeObject : public IDispatch {
public:
    ULONG references = 1;
    // When false, a query for IDispatch fails while one for IUnknown still succeeds.
    bool answersDispatch = true;
    CComVariant value;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || (answersDispatch && riid == IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Reaching zero destroys nothing, because the scope that declared the object owns it.
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID dispId, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        if (dispId != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET) || !params || params->cArgs != 0)
            return DISP_E_MEMBERNOTFOUND;
        // The caller gets a copy and has to clear it; the stored value stays.
        return result ? VariantCopy(result, &value) : S_OK;
    }
};

} // namespace rux::test
