#pragma once
// IEnumVARIANT, the enumerator behind a collection's _NewEnum, and one over a
// copy of the collection's items.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/Variant.h"

#include <vector>

struct IEnumVARIANT : IUnknown {
    static constexpr IID iid = MakeGuid("00020404-0000-0000-C000-000000000046");
    // Each VARIANT handed out is a copy the caller clears.
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;
};

inline constexpr const IID& IID_IEnumVARIANT = IEnumVARIANT::iid;

// An enumerator over copies of items (interfaces gain a reference, texts are
// copied); the caller's items stay its own.
HRESULT CreateEnumVariant(const std::vector<VARIANT>& items, IEnumVARIANT** enumerator);

// The _NewEnum of a collection of dual-interface objects: an enumerator of
// VT_DISPATCH values over a snapshot of the items, answered as IUnknown.
template <class T>
HRESULT CreateDispatchEnumerator(const std::vector<CComPtr<T>>& items, IUnknown** enumerator)
{
    if (enumerator == nullptr)
        return E_POINTER;
    *enumerator = nullptr;
    std::vector<VARIANT> values(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        values[i].vt = VT_DISPATCH;
        values[i].pdispVal = items[i].p;
    }
    CComPtr<IEnumVARIANT> created;
    if (HRESULT hr = CreateEnumVariant(values, &created.p); FAILED(hr))
        return hr;
    *enumerator = created.Detach();
    return S_OK;
}
