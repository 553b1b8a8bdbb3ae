/*
 * Wraps a bitmap handle in a COM picture object and answers its handle, type and size in two ways:
 * typed IPicture getters and late-bound IDispatch calls. OleCreatePictureIndirect checks the
 * descriptor and the handle before it makes the object. The object then keeps the pixel size and
 * screen resolution it started with, so both ways compute the same HIMETRIC size. Render converts
 * in the other direction, from a HIMETRIC source rectangle to pixels for a stretching blit. The
 * two memory functions build on these to turn a picture into PNG bytes and picture-file bytes into
 * a picture.
 */
#include "platform/gdi/pictures/OlePicture.h"

#include "platform/gdi/devices/DeviceSurface.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

namespace rux::gdi {

namespace {

constexpr double kHimetricPerInch = 2540.0;

// At 96 dots per inch, 4 pixels give 4 * 2540 / 96 = 105.83, rounded to 106.
LONG ToHimetric(int pixels, int dotsPerInch)
{
    return static_cast<LONG>(std::lround(pixels * kHimetricPerInch / dotsPerInch));
}

// The inverse of ToHimetric: at 96 dots per inch, 106 gives 4.006 and so 4 pixels again.
int ToPixels(LONG himetric, int dotsPerInch)
{
    return static_cast<int>(std::lround(himetric * dotsPerInch / kHimetricPerInch));
}

struct PropertyName {
    const wchar_t* name;
    DISPID id;
};

constexpr PropertyName kProperties[] = {
    {L"Handle", DISPID_PICT_HANDLE},
    {L"Type", DISPID_PICT_TYPE},
    {L"Width", DISPID_PICT_WIDTH},
    {L"Height", DISPID_PICT_HEIGHT},
};

} // namespace

OlePicture::OlePicture(HBITMAP bitmap, bool own, int width, int height)
    : bitmap_(bitmap), own_(own), pixelWidth_(width), pixelHeight_(height), dpiX_(ScreenDeviceCaps(LOGPIXELSX)),
      dpiY_(ScreenDeviceCaps(LOGPIXELSY))
{
}

OlePicture::~OlePicture()
{
    if (own_)
        DeleteObject(bitmap_);
}

HRESULT OlePicture::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    // A count of zero tells callers there is no type information, which is why GetTypeInfo refuses
    // every index.
    return S_OK;
}

HRESULT OlePicture::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT OlePicture::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (nameCount == 0)
        return S_OK;
    if (names == nullptr || dispIds == nullptr)
        return E_POINTER;
    // Only the member's own name: properties take no named arguments.
    for (UINT i = 0; i < nameCount; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    // The exact spelling is tried first, then any case, so "width" finds Width in the second pass.
    for (const PropertyName& property : kProperties)
        if (names[0] != nullptr && std::wcscmp(names[0], property.name) == 0)
            dispIds[0] = property.id;
    if (dispIds[0] == DISPID_UNKNOWN)
        for (const PropertyName& property : kProperties)
            if (names[0] != nullptr && ::wcscasecmp(names[0], property.name) == 0)
                dispIds[0] = property.id;
    // With more than one name the call fails even when the first is known; dispIds[0] then still
    // holds its id and the rest stay DISPID_UNKNOWN.
    return dispIds[0] != DISPID_UNKNOWN && nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT OlePicture::Invoke(DISPID dispId, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO*, UINT*)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (std::none_of(std::begin(kProperties), std::end(kProperties),
                     [dispId](const PropertyName& property) { return property.id == dispId; }))
        return DISP_E_MEMBERNOTFOUND;
    // The flags are tested as a mask, so a get combined with DISPATCH_METHOD passes while a put
    // alone is refused.
    if ((flags & DISPATCH_PROPERTYGET) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (params != nullptr && params->cArgs != 0)
        return DISP_E_BADPARAMCOUNT;
    if (result == nullptr)
        return S_OK;
    // VariantInit only marks the variant empty and frees nothing, so whatever the caller had in it
    // is not released here.
    VariantInit(result);
    if (dispId == DISPID_PICT_TYPE) {
        result->vt = VT_I2;
        result->iVal = PICTYPE_BITMAP;
        return S_OK;
    }
    result->vt = VT_I4;
    // The table check and the branch for the type leave three ids, so the last arm can only be the
    // height.
    result->lVal = dispId == DISPID_PICT_HANDLE  ? HandleToLong(bitmap_)
                   : dispId == DISPID_PICT_WIDTH ? ToHimetric(pixelWidth_, dpiX_)
                                                 : ToHimetric(pixelHeight_, dpiY_);
    return S_OK;
}

HRESULT OlePicture::get_Handle(OLE_HANDLE* handle)
{
    if (handle == nullptr)
        return E_POINTER;
    *handle = HandleNumber(bitmap_);
    return S_OK;
}

HRESULT OlePicture::get_Type(SHORT* type)
{
    if (type == nullptr)
        return E_POINTER;
    *type = PICTYPE_BITMAP;
    return S_OK;
}

HRESULT OlePicture::get_Width(OLE_XSIZE_HIMETRIC* width)
{
    if (width == nullptr)
        return E_POINTER;
    *width = ToHimetric(pixelWidth_, dpiX_);
    return S_OK;
}

HRESULT OlePicture::get_Height(OLE_YSIZE_HIMETRIC* height)
{
    if (height == nullptr)
        return E_POINTER;
    *height = ToHimetric(pixelHeight_, dpiY_);
    return S_OK;
}

HRESULT OlePicture::Render(HDC dc, LONG x, LONG y, LONG width, LONG height, OLE_XPOS_HIMETRIC sourceX,
                           OLE_YPOS_HIMETRIC sourceY, OLE_XSIZE_HIMETRIC sourceWidth, OLE_YSIZE_HIMETRIC sourceHeight,
                           const RECT*)
{
    // HIMETRIC runs up from the bottom edge; pixels run down from the top row.
    const int left = ToPixels(sourceX, dpiX_);
    // Example at 96 dots per inch with 2 rows: the height is 53, a sourceY of 53 is 2 pixels, and
    // top becomes 0.
    const int top = pixelHeight_ - ToPixels(sourceY, dpiY_);
    const int partWidth = ToPixels(sourceWidth, dpiX_);
    // An upright part has a negative source height, since it runs down from sourceY; -53 becomes 2
    // rows here. A positive one turns negative and is refused below.
    const int partHeight = -ToPixels(sourceHeight, dpiY_);
    if (dc == nullptr || width < 0 || height < 0 || partWidth < 0 || partHeight < 0)
        return E_INVALIDARG;
    HDC source = CreateCompatibleDC(dc);
    if (source == nullptr)
        return E_INVALIDARG;
    HGDIOBJ previous = SelectObject(source, bitmap_);
    BOOL drawn = previous != nullptr &&
                 StretchBlt(dc, x, y, width, height, source, left, top, partWidth, partHeight, SRCCOPY);
    // The bitmap must leave the temporary context before that is deleted, so that it can be
    // selected or deleted elsewhere afterwards.
    if (previous != nullptr)
        SelectObject(source, previous);
    DeleteDC(source);
    return drawn ? S_OK : E_FAIL;
}

} // namespace rux::gdi

HRESULT OleCreatePictureIndirect(PICTDESC* desc, REFIID riid, BOOL own, void** picture)
{
    if (picture == nullptr)
        return E_POINTER;
    *picture = nullptr;
    if (desc == nullptr || desc->cbSizeofstruct != sizeof(PICTDESC) || desc->picType != PICTYPE_BITMAP)
        return E_INVALIDARG;
    BITMAP facts;
    // Zero means the handle names no live bitmap; otherwise this also supplies the pixel size the
    // picture keeps.
    if (GetObjectW(desc->bmp.hbitmap, sizeof(facts), &facts) == 0)
        return E_INVALIDARG;
    // Asked before the picture is made, so a failed call leaves the bitmap the caller's.
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IPictureDisp && riid != IID_IPicture)
        return E_NOINTERFACE;
    return CreateComObject<rux::gdi::OlePicture>(riid, picture, desc->bmp.hbitmap, own != FALSE, facts.bmWidth,
                                                 facts.bmHeight);
}

HRESULT SavePictureToMemory(IUnknown* picture, std::vector<BYTE>& bytes)
{
    CComQIPtr<IPicture> bitmapPicture(picture);
    OLE_HANDLE handle = 0;
    // A null pointer and an object without IPicture both end up here, before bytes is touched.
    if (!bitmapPicture || FAILED(bitmapPicture->get_Handle(&handle)))
        return E_INVALIDARG;
    return SaveBitmapToMemory(HandleFromNumber<HBITMAP>(handle), L"image/png", bytes) ? S_OK : E_FAIL;
}

HRESULT LoadPictureFromMemory(const BYTE* bytes, std::size_t size, REFIID riid, void** picture)
{
    if (picture == nullptr)
        return E_POINTER;
    *picture = nullptr;
    HBITMAP bitmap = LoadBitmapFromMemory(bytes, size);
    if (bitmap == nullptr)
        return E_INVALIDARG;
    PICTDESC desc;
    // Only the handle is set; the structure size and bitmap type that OleCreatePictureIndirect
    // checks are PICTDESC's own initial values.
    desc.bmp.hbitmap = bitmap;
    HRESULT hr = OleCreatePictureIndirect(&desc, riid, TRUE, picture);
    // Until creation succeeds the bitmap belongs to this function, so a refused interface id would
    // otherwise leak it.
    if (FAILED(hr))
        DeleteObject(bitmap);
    return hr;
}
