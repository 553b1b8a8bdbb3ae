#pragma once
// IUnknown and IClassFactory. Interfaces carry their IID as a static member,
// so templates reach it through uuidof<T>() as the class libraries did with __uuidof.

#include "platform/base/HResult.h"
#include "platform/com/interfaces/Guid.h"

struct IUnknown {
    static constexpr IID iid = MakeGuid("00000000-0000-0000-C000-000000000046");
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

template <class Interface>
constexpr const IID& uuidof()
{
    return Interface::iid;
}

inline constexpr const IID& IID_IUnknown = IUnknown::iid;

struct IClassFactory : IUnknown {
    static constexpr IID iid = MakeGuid("00000001-0000-0000-C000-000000000046");
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr const IID& IID_IClassFactory = IClassFactory::iid;
