#pragma once
// The class object of a class whose every CreateInstance makes a new object.
// Objects may define `HRESULT FinalConstruct()` for set-up that can fail; it
// runs while the factory holds the first reference.

#include "ComObject.h"

template <class T>
HRESULT ConstructComObject(CComPtr<T>& object)
{
    object = MakeComObject<T>();
    if (!object)
        return E_OUTOFMEMORY;
    if constexpr (requires(T& t) { t.FinalConstruct(); }) {
        HRESULT hr = object->FinalConstruct();
        if (FAILED(hr)) {
            object.Release();
            return hr;
        }
    }
    return S_OK;
}

// What every class object shares: LockServer keeps the module loaded.
class ClassFactoryBase : public UnlockedComObject<IClassFactory> {
public:
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            CurrentModule().Lock();
        else
            CurrentModule().Unlock();
        return S_OK;
    }
};

template <class T>
class ClassFactory : public ClassFactoryBase {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        CComPtr<T> created;
        HRESULT hr = ConstructComObject(created);
        return FAILED(hr) ? hr : created->QueryInterface(riid, object);
    }
};
