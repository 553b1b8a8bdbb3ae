#pragma once
// A picture object over a bitmap of the drawing layer: IPicture for code that
// draws or stores it, IPictureDisp (its Handle, Type, Width and Height) for
// callers that hold it as a dispatch object. Only bitmap pictures exist here.
// Its size in HIMETRIC is fixed when it is made, from the screen's logical
// resolution, and Render turns HIMETRIC back into pixels at the same resolution.

#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/variant/Picture.h"

#include <cstddef>
#include <vector>

namespace rux::gdi {

class OlePicture : public ComObject<IPictureDisp, IPicture> {
public:
    OlePicture(HBITMAP bitmap, bool own, int width, int height);
    ~OlePicture() override;

    // IDispatch: the read-only properties, by DISPID or name.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;

    // IPicture
    HRESULT get_Handle(OLE_HANDLE* handle) override;
    HRESULT get_Type(SHORT* type) override;
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override;
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override;
    HRESULT Render(HDC dc, LONG x, LONG y, LONG width, LONG height, OLE_XPOS_HIMETRIC sourceX,
                   OLE_YPOS_HIMETRIC sourceY, OLE_XSIZE_HIMETRIC sourceWidth, OLE_YSIZE_HIMETRIC sourceHeight,
                   const RECT* metafileBounds) override;

private:
    HBITMAP bitmap_;
    bool own_;
    int pixelWidth_;
    int pixelHeight_;
    int dpiX_;
    int dpiY_;
};

} // namespace rux::gdi

// A picture over the bitmap of desc (PICTYPE_BITMAP only). With own, the picture
// deletes the bitmap when it goes; otherwise the caller keeps the bitmap alive
// as long as the picture.
HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** picture);

// The picture's pixels as PNG bytes, for storing it with a document.
HRESULT SavePictureToMemory(IUnknown* picture, std::vector<BYTE>& bytes);
// A new picture, owning its bitmap, of picture-file bytes (PNG, BMP, JPEG or GIF).
HRESULT LoadPictureFromMemory(const BYTE* bytes, std::size_t size, REFIID riid, void** picture);
