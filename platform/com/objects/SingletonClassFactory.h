#pragma once
// The class object of a class with one object per process: making the factory
// (CreateComObject or CreateClassObject) makes the object, and fails when the
// object cannot be made; every CreateInstance hands out that same object.

#include "platform/com/objects/ClassFactory.h"

template <class T>
class SingletonClassFactory : public ClassFactoryBase {
public:
    HRESULT FinalConstruct() { return CreateComObject<T>(IID_IUnknown, reinterpret_cast<void**>(&object_)); }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        if (!object_)
            return E_UNEXPECTED;
        return object_->QueryInterface(riid, object);
    }

private:
    CComPtr<IUnknown> object_;
};
