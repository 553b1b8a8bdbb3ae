// Picture objects over bitmaps: their properties through IPicture and through
// IDispatch, drawing a part of them, who deletes the bitmap, and PNG bytes.

#include "platform/gdi/tests/MemoryCanvas.h"

#include "platform/dispatch/EnumVariant.h"
#include "platform/gdi/pictures/OlePicture.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes picture objects through creation, property reads, drawing, release and a round trip as PNG
// bytes. The bitmap under test has rows of two different colours, so a result that is upside down
// or taken from the wrong half shows at once. PictureOver wraps such a bitmap with or without
// ownership, and BitmapLives tells afterwards whether the handle still names one. Expected sizes
// are computed from the screen's resolution at run time, so the tests are not tied to one value.
constexpr COLORREF kTop = RGB(200, 30, 30);
constexpr COLORREF kBottom = RGB(40, 60, 210);

// A 4 x 2 bitmap: its top row kTop, its bottom row kBottom.
HBITMAP TwoRowBitmap()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 2);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Right and bottom edges are exclusive, so {0, 0, 4, 1} fills columns 0 to 3 of row 0 only.
    const std::pair<RECT, COLORREF> rows[] = {{{0, 0, 4, 1}, kTop}, {{0, 1, 4, 2}, kBottom}};
    for (const auto& [rect, colour] : rows) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    // The bitmap is taken out of this context so that Render can later select it into its own.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// With own TRUE the test must not delete the bitmap itself; with FALSE it must. A failed creation
// returns an empty pointer, which the callers check.
CComPtr<IPicture> PictureOver(HBITMAP bitmap, BOOL own)
{
    PICTDESC desc;
    desc.bmp.hbitmap = bitmap;
    CComPtr<IPicture> picture;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, own, reinterpret_cast<void**>(&picture.p)), S_OK);
    return picture;
}

bool BitmapLives(HBITMAP bitmap)
{
    BITMAP facts;
    // Only the return value counts: zero means the handle no longer names a bitmap.
    return GetObjectW(bitmap, sizeof(facts), &facts) != 0;
}

// Repeats the picture's own conversion: at 96 dots per inch, 4 pixels are 106 and 2 pixels are 53.
LONG Himetric(int pixels, int logPixelsIndex)
{
    HDC screen = CreateCompatibleDC(nullptr);
    const int dpi = GetDeviceCaps(screen, logPixelsIndex);
    DeleteDC(screen);
    return static_cast<LONG>(std::lround(pixels * 2540.0 / dpi));
}

// The variant comes back empty when the call fails, because Invoke reports its errors before it
// writes a result.
CComVariant GetProperty(IDispatch* dispatch, DISPID id, HRESULT* status, WORD flags = DISPATCH_PROPERTYGET)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    CComVariant result;
    *status = dispatch->Invoke(id, IID_NULL, 0, flags, &none, &result, nullptr, nullptr);
    return result;
}

TEST(OlePicture, AnswersHandleTypeAndSizeThroughBothInterfaces)
{
    HBITMAP bitmap = TwoRowBitmap();
    CComPtr<IPicture> picture = PictureOver(bitmap, TRUE);
    ASSERT_TRUE(picture);
    OLE_HANDLE handle = 0;
    SHORT type = 0;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    EXPECT_EQ(picture->get_Handle(&handle), S_OK);
    EXPECT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(picture->get_Width(&width), S_OK);
    EXPECT_EQ(picture->get_Height(&height), S_OK);
    EXPECT_EQ(handle, HandleNumber(bitmap));
    EXPECT_EQ(type, PICTYPE_BITMAP);
    EXPECT_EQ(width, Himetric(4, LOGPIXELSX));
    EXPECT_EQ(height, Himetric(2, LOGPIXELSY));
    EXPECT_EQ(picture->get_Width(nullptr), E_POINTER);

    // The same object answers as a dispatch object, by number and by name.
    CComQIPtr<IPictureDisp> dispatch(picture);
    ASSERT_TRUE(dispatch);
    CComQIPtr<IUnknown> identity(dispatch);
    // COM identity: asking any interface of one object for IUnknown must give the same pointer.
    EXPECT_EQ(identity.p, CComQIPtr<IUnknown>(picture).p);
    // "width" and "HEIGHT" are misspelt in case on purpose, to reach the lookup that ignores it.
    const std::pair<const wchar_t*, LONG> properties[] = {
        {L"Handle", static_cast<LONG>(handle)}, {L"Type", type}, {L"width", width}, {L"HEIGHT", height}};
    for (const auto& [name, expected] : properties) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << name;
        HRESULT status = E_FAIL;
        // Late-bound callers often ask for a get and a method call at once, so the combined flags
        // must work.
        CComVariant value = GetProperty(dispatch, id, &status, DISPATCH_PROPERTYGET | DISPATCH_METHOD);
        EXPECT_EQ(status, S_OK) << name;
        // Type arrives as a 16-bit value and the others as 32-bit ones; converting lets one
        // comparison serve all four.
        CComVariant converted;
        ASSERT_EQ(converted.ChangeType(VT_I4, &value), S_OK) << name;
        EXPECT_EQ(converted.lVal, expected) << name;
    }
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Render")};
    // Starts at a value other than DISPID_UNKNOWN, so the check below proves that the failed call
    // wrote it.
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    HRESULT status = S_OK;
    GetProperty(dispatch, DISPID_PICT_HANDLE, &status, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(status, DISP_E_MEMBERNOTFOUND);
    // 2 is none of the four property ids, so even a proper get is refused.
    GetProperty(dispatch, 2, &status);
    EXPECT_EQ(status, DISP_E_MEMBERNOTFOUND);
}

TEST(OlePicture, RendersTheAskedPartUprightAndStretched)
{
    HBITMAP bitmap = TwoRowBitmap();
    CComPtr<IPicture> picture = PictureOver(bitmap, TRUE);
    ASSERT_TRUE(picture);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);

    // The whole picture, twice its size, at (1, 1): the top row stays on top.
    MemoryCanvas whole(10, 6);
    // The source starts at the top edge, which is the full height in HIMETRIC, and runs down by a
    // negative height. Drawing 4 x 2 pixels into 8 x 4 makes each source row two rows tall.
    ASSERT_EQ(picture->Render(whole.Dc(), 1, 1, 8, 4, 0, height, width, -height, nullptr), S_OK);
    EXPECT_EQ(whole.Row(0, RGB(255, 255, 255)), "##########");
    EXPECT_EQ(whole.Row(1, kTop), ".########.");
    EXPECT_EQ(whole.Row(2, kTop), ".########.");
    EXPECT_EQ(whole.Row(3, kBottom), ".########.");
    EXPECT_EQ(whole.Row(4, kBottom), ".########.");
    EXPECT_EQ(whole.Row(5, RGB(255, 255, 255)), "##########");

    // The lower half only: HIMETRIC counts up from the bottom edge.
    MemoryCanvas lower(4, 2);
    // At 96 dots per inch the height is 53 and its half 26, which rounds to 1 pixel. Reading
    // starts at row 2 - 1 = 1, so the bottom row alone fills all 8 pixels.
    ASSERT_EQ(picture->Render(lower.Dc(), 0, 0, 4, 2, 0, height / 2, width, -(height / 2), nullptr), S_OK);
    EXPECT_EQ(lower.Count(kBottom), 8);

    // Mirrored parts and a missing device context are refused, and nothing is drawn.
    MemoryCanvas refused(4, 2);
    // A positive source height turns into a negative number of rows; the next call has a negative
    // target width instead.
    EXPECT_EQ(picture->Render(refused.Dc(), 0, 0, 4, 2, 0, 0, width, height, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(refused.Dc(), 0, 0, -4, 2, 0, height, width, -height, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(nullptr, 0, 0, 4, 2, 0, height, width, -height, nullptr), E_INVALIDARG);
    EXPECT_EQ(refused.Count(RGB(255, 255, 255)), 8);
}

TEST(OlePicture, DeletesItsBitmapOnlyWhenItOwnsIt)
{
    HBITMAP owned = TwoRowBitmap();
    HBITMAP lent = TwoRowBitmap();
    {
        // Both pictures are released at the end of this block, so the checks after it see what
        // each destructor did.
        CComPtr<IPicture> ownsIt = PictureOver(owned, TRUE);
        CComPtr<IPicture> borrows = PictureOver(lent, FALSE);
        EXPECT_TRUE(BitmapLives(owned));
    }
    EXPECT_FALSE(BitmapLives(owned));
    EXPECT_TRUE(BitmapLives(lent));

    // A refused call leaves the bitmap with the caller and hands back nothing.
    PICTDESC desc;
    desc.bmp.hbitmap = lent;
    // Starts non-null, so the null found afterwards shows that the refused call cleared it.
    void* picture = &desc;
    // The bitmap is good and ownership is offered, so the interface id is the only reason to
    // refuse.
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IEnumVARIANT, TRUE, &picture), E_NOINTERFACE);
    EXPECT_EQ(picture, nullptr);
    desc.picType = PICTYPE_NONE;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &picture), E_INVALIDARG);
    // Put back so that the next call gets past the type check and fails on the dead handle.
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = owned; // already deleted
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &picture), E_INVALIDARG);
    EXPECT_EQ(OleCreatePictureIndirect(nullptr, IID_IPicture, TRUE, &picture), E_INVALIDARG);
    EXPECT_TRUE(BitmapLives(lent));
    // Ownership was offered in refused calls only, so deleting this bitmap is still the test's
    // task.
    DeleteObject(lent);
}

TEST(OlePicture, TravelsAsPngBytes)
{
    // The picture owns the new bitmap, so no other handle to it needs keeping or deleting.
    CComPtr<IPicture> picture = PictureOver(TwoRowBitmap(), TRUE);
    std::vector<BYTE> bytes;
    ASSERT_EQ(SavePictureToMemory(picture, bytes), S_OK);
    // Guards the next line, which reads bytes 1 to 3, where the PNG signature has its letters.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");

    CComPtr<IPictureDisp> loaded;
    ASSERT_EQ(LoadPictureFromMemory(bytes.data(), bytes.size(), IID_IPictureDisp, reinterpret_cast<void**>(&loaded.p)),
              S_OK);
    // The getters belong to IPicture, so the dispatch pointer has to be queried for it first.
    CComQIPtr<IPicture> back(loaded);
    ASSERT_TRUE(back);
    OLE_HANDLE handle = 0;
    back->get_Handle(&handle);
    // The handle is only lent: it stays valid while the loaded picture lives, and the test must
    // not delete it.
    const QImage* pixels = rux::gdi::BitmapPixels(HandleFromNumber<HBITMAP>(handle));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->size(), QSize(4, 2));
    // PNG is lossless, so the colours can be compared exactly. The two points lie in different
    // rows, which would reveal a flipped picture.
    EXPECT_EQ(pixels->pixelColor(3, 0), QColor(200, 30, 30));
    EXPECT_EQ(pixels->pixelColor(0, 1), QColor(40, 60, 210));

    // Bytes that are no picture, and objects that are no picture, are refused.
    const BYTE damaged[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    void* none = &handle;
    EXPECT_EQ(LoadPictureFromMemory(damaged, sizeof(damaged), IID_IPicture, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(LoadPictureFromMemory(nullptr, 0, IID_IPicture, &none), E_INVALIDARG);
    // Filled beforehand to show that a refused save leaves the caller's bytes alone.
    std::vector<BYTE> unchanged{1, 2};
    EXPECT_EQ(SavePictureToMemory(nullptr, unchanged), E_INVALIDARG);
    EXPECT_EQ(unchanged, (std::vector<BYTE>{1, 2}));
}

} // namespace
