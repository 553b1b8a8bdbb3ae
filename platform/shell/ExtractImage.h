#pragma once
// The interface a file manager's thumbnail extension answers: the file manager
// tells the extension the size and colour depth it wants, then asks for the
// picture, and owns the bitmap it gets.

#include "platform/base/WinGeometry.h"
#include "platform/com/interfaces/Unknown.h"
#include "platform/gdi/objects/GdiTypes.h"

struct IExtractImage : IUnknown {
    static constexpr IID iid = MakeGuid("BB2E617C-0920-11D1-9A0B-00C04FC2D6C1");
    // The path buffer and priority may be left as they are; the size and depth are those of the picture wanted.
    virtual HRESULT GetLocation(LPWSTR pathBuffer, DWORD bufferSize, DWORD* priority, const SIZE* size,
                                DWORD colourDepth, DWORD* flags) = 0;
    virtual HRESULT Extract(HBITMAP* bitmap) = 0;
};
inline constexpr const IID& IID_IExtractImage = IExtractImage::iid;
