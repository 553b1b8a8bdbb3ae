// Making, deleting and describing pens, brushes, fonts, regions and bitmaps.

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/devices/StockObjects.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/objects/GdiBitmap.h"
#include "platform/gdi/objects/GdiObjects.h"
#include "platform/gdi/objects/ZeroedImage.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

using rux::gdi::GdiBitmap;
using rux::gdi::GdiBrush;
using rux::gdi::GdiFont;
using rux::gdi::GdiPen;
using rux::gdi::GdiRegion;
using rux::win::AddHandle;
using rux::win::HandleKind;

namespace {

// DeleteObject relies on this to refuse device contexts, whose handles can be looked up in the
// same way.
bool IsDrawingObject(HandleKind kind)
{
    return kind == HandleKind::Pen || kind == HandleKind::Brush || kind == HandleKind::Font ||
           kind == HandleKind::Bitmap || kind == HandleKind::Region;
}

HBITMAP AddBitmap(QImage image, GdiBitmap::Use use)
{
    // A null image means a failed allocation or a null source, and no handle is made for it.
    if (image.isNull())
        return nullptr;
    return AddHandle<HBITMAP>(std::make_shared<GdiBitmap>(std::move(image), use));
}

// Copies all or nothing. For a description of 32 bytes, a null buffer returns 32 as a size query,
// a buffer of 20 returns 0 and stays untouched, and one of 40 returns 32 with its last 8 bytes
// left alone.
int CopyOut(const void* data, int size, int bufferSize, void* buffer)
{
    if (buffer == nullptr)
        return size;
    if (bufferSize < size)
        return 0;
    std::memcpy(buffer, data, static_cast<std::size_t>(size));
    return size;
}

BITMAP DescribeBitmap(GdiBitmap& bitmap)
{
    BITMAP description;
    description.bmWidth = bitmap.Image().width();
    description.bmHeight = bitmap.Image().height();
    // The row length comes from the image, so a caller stepping through the pixels follows the
    // rows as they really lie in memory.
    description.bmWidthBytes = static_cast<LONG>(bitmap.Image().bytesPerLine());
    description.bmPlanes = 1;
    description.bmBitsPixel = 32;
    // Only DIB sections show their pixel address; other bitmaps report null. The non-const bits()
    // detaches a QImage that shares its data, so a shared image would get a new address here.
    description.bmBits = bitmap.IsDibSection() ? bitmap.Image().bits() : nullptr;
    return description;
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Any other style gives null, so pens made here have one of these four.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL)
        return nullptr;
    return AddHandle<HPEN>(std::make_shared<GdiPen>(style, width, color));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return AddHandle<HBRUSH>(std::make_shared<GdiBrush>(color));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (font == nullptr)
        return nullptr;
    LOGFONTW description = *font;
    // The copy is terminated, not the caller's structure. A name that fills the whole array loses
    // its last character, and later readers stop inside the array.
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return AddHandle<HFONT>(std::make_shared<GdiFont>(description));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // The narrowing casts here and below keep the low byte: 1 stays 1, but 256 would become 0.
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied, leaving the last place for the terminator
    // that CreateFontIndirectW sets.
    if (faceName != nullptr)
        std::wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Windows leaves out the right and bottom edges while QRect's corners are inclusive, hence the
    // minus one: (10, 20, 30, 40) gives corners (10, 20) and (29, 39), 20 by 20 pixels.
    // Normalizing accepts swapped edges, and equal edges give an empty region.
    const QRect rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    return AddHandle<HRGN>(std::make_shared<GdiRegion>(QRegion(rect)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // The context only has to exist; the bitmap format does not depend on it. Negative sizes fail,
    // but a zero in either direction passes and makes a 1 by 1 bitmap, so 0 by 50 becomes 1 by 1.
    if (!rux::win::FindHandle<rux::gdi::DeviceContext>(dc) || width < 0 || height < 0)
        return nullptr;
    // Black: zero bits, whose pages are made only where the bitmap is drawn on.
    return AddBitmap(
        rux::gdi::ZeroedImage(width == 0 || height == 0 ? QSize(1, 1) : QSize(width, height), rux::gdi::kBitmapFormat),
        GdiBitmap::Use::Plain);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared before the checks, so that every failure below leaves the caller with null and not
    // an old pointer.
    if (bits != nullptr)
        *bits = nullptr;
    // Colour tables and file-backed sections are not supported, so both are refused.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The height may be negative: -20 passes and makes an image of 20 rows, since its magnitude is
    // used. The width must be positive.
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0)
        return nullptr;
    // DIB sections start zeroed.
    QImage image = rux::gdi::ZeroedImage(QSize(header.biWidth, std::abs(header.biHeight)), rux::gdi::kBitmapFormat);
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_shared<GdiBitmap>(std::move(image), GdiBitmap::Use::DibSection);
    // The address is taken after the image has moved into the bitmap, so it points at the pixels
    // the bitmap owns and lasts no longer than they do.
    if (bits != nullptr)
        *bits = bitmap->Image().bits();
    return AddHandle<HBITMAP>(bitmap);
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Stock objects live in the same handle table and would pass the kind check below, so they
    // must be caught first. The call reports success and leaves them in place.
    if (rux::gdi::IsStockObject(object))
        return TRUE;
    const auto found = rux::win::FindAnyHandle(object);
    if (!found || !IsDrawingObject(found->Kind()))
        return FALSE;
    // This drops the table's reference. A drawing state that still has the object selected holds
    // its own shared pointer, so the object outlives its handle there.
    return rux::win::HandleTable::Instance().Remove(HandleNumber(object)) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    const auto found = rux::win::FindAnyHandle(object);
    // 0 means failure throughout: an unknown handle, a buffer that is too small, or a kind other
    // than bitmap and font, such as a pen.
    if (!found)
        return 0;
    if (found->Kind() == HandleKind::Bitmap) {
        const BITMAP description = DescribeBitmap(static_cast<GdiBitmap&>(*found));
        return CopyOut(&description, sizeof(description), size, buffer);
    }
    if (found->Kind() == HandleKind::Font) {
        // The reference points into the font, which found keeps alive until the copy is done.
        const LOGFONTW& description = static_cast<GdiFont&>(*found).Description();
        return CopyOut(&description, sizeof(description), size, buffer);
    }
    return 0;
}

namespace rux::gdi {

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    // A null image stays null through the conversion and so gives no handle. If the format already
    // matches, QImage shares the data and copies it at the first write, so the source is not
    // changed.
    return AddBitmap(image.convertToFormat(kBitmapFormat), GdiBitmap::Use::Plain);
}

} // namespace rux::gdi
