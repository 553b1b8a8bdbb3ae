#pragma once
// The class object of a class with one object per process: constructing the
// factory constructs the object, and every CreateInstance hands out that object.

#include "ClassFactory.h"

template <class T>
class SingletonClassFactory : public ClassFactoryBase {
public:
    SingletonClassFactory() { constructResult_ = ConstructComObject(object_); }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        if (!object_)
            return constructResult_;
        return object_->QueryInterface(riid, object);
    }

private:
    CComPtr<T> object_;
    HRESULT constructResult_ = S_OK;
};
