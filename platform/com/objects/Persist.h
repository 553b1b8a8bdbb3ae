#pragma once
// Objects that save their state into a stream and load it again: IPersist and
// IPersistStreamInit with their standard member order.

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
