#pragma once
// The picture interfaces: IPicture, for code that draws or stores a picture,
// and IPictureDisp, for callers that hold it as a dispatch object. Sizes are
// in HIMETRIC (hundredths of a millimetre). The drawing layer makes them
// (platform/gdi/pictures/OlePicture.h).

#include "platform/oleaut/variant/Dispatch.h"

#include "platform/base/HandleTypes.h"

struct RECT;

using OLE_HANDLE = UINT;
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

// Picture kinds as get_Type answers them.
inline constexpr SHORT PICTYPE_UNINITIALIZED = -1;
inline constexpr SHORT PICTYPE_NONE = 0;
inline constexpr SHORT PICTYPE_BITMAP = 1;

// Members of IPictureDisp; all but Render are read-only properties.
inline constexpr DISPID DISPID_PICT_HANDLE = 0;
inline constexpr DISPID DISPID_PICT_TYPE = 3;
inline constexpr DISPID DISPID_PICT_WIDTH = 4;
inline constexpr DISPID DISPID_PICT_HEIGHT = 5;

struct PICTDESC {
    UINT cbSizeofstruct = sizeof(PICTDESC);
    UINT picType = PICTYPE_BITMAP;
    struct {
        HBITMAP hbitmap = nullptr;
    } bmp;
};

struct IPicture : IUnknown {
    static constexpr IID iid = MakeGuid("7BF80980-BF32-101A-8BBB-00AA00300CAB");
    // The bitmap's handle number; the picture keeps owning the bitmap.
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source part (HIMETRIC, measured up from the picture's bottom
    // edge, so the whole picture is 0, height, width, -height) into the target
    // rectangle in the device context's pixels, stretched to fit. Mirroring by
    // negative extents is not served.
    virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG width, LONG height, OLE_XPOS_HIMETRIC sourceX,
                           OLE_YPOS_HIMETRIC sourceY, OLE_XSIZE_HIMETRIC sourceWidth, OLE_YSIZE_HIMETRIC sourceHeight,
                           const RECT* metafileBounds) = 0;
};

struct IPictureDisp : IDispatch {
    static constexpr IID iid = MakeGuid("7BF80981-BF32-101A-8BBB-00AA00300CAB");
};

inline constexpr const IID& IID_IPicture = IPicture::iid;
inline constexpr const IID& IID_IPictureDisp = IPictureDisp::iid;
