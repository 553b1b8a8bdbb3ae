#pragma once
// The class object of a class whose every CreateInstance makes a new object
// (through CreateComObject, so the object's FinalConstruct runs).

#include "platform/com/objects/ComObject.h"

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
        return CreateComObject<T>(riid, object);
    }
};
