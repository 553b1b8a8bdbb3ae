#pragma once
// Objects that save their state and load it again, into a stream or a file:
// IPersist, IPersistStreamInit and IPersistFile with their standard member order.

#include "platform/com/objects/Stream.h"

struct IPersist : IUnknown {
    static constexpr IID iid = MakeGuid("0000010C-0000-0000-C000-000000000046");
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

struct IPersistStreamInit : IPersist {
    static constexpr IID iid = MakeGuid("7FD52380-4E07-101B-AE2D-08002B2EC713");
    // S_OK when the object changed since it was last saved or loaded, S_FALSE otherwise.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
    virtual HRESULT InitNew() = 0;
};

// Objects that load from and save to a file named by path.
struct IPersistFile : IPersist {
    static constexpr IID iid = MakeGuid("0000010B-0000-0000-C000-000000000046");
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
    virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
    virtual HRESULT SaveCompleted(LPCOLESTR fileName) = 0;
    virtual HRESULT GetCurFile(LPOLESTR* fileName) = 0;
};
