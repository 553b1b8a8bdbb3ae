/*
 * Keeps lists of equally sized ARGB pictures behind handles and paints them into device contexts.
 * Both ways of adding cut a bitmap into cells through AddCells and differ only in the test that
 * says which pixels become clear. Cells are only ever appended, so an index stays good for the
 * life of its list. A handle with no list behind it yields the call's failure value, or a count of
 * 0.
 */
#include "platform/controls/ImageList.h"

#include "platform/base/TypedHandles.h"
#include "platform/controls/ImageListObject.h"
#include "platform/gdi/devices/GdiInterop.h"

#include <QPainter>

using namespace rux::win;

namespace {

// Appends the cells of source, clearing the pixels transparent says are transparent.
template <class Transparent>
int AddCells(HIMAGELIST handle, HBITMAP image, Transparent transparent)
{
    auto list = FindHandle<ImageListObject>(handle);
    const QImage* pixels = rux::gdi::BitmapPixels(image);
    // Checked before anything is appended, so a failed add leaves the list as it was.
    if (!list || !pixels || pixels->width() < list->width || pixels->height() < list->height)
        return -1;
    const int first = int(list->images.size());
    // Only whole cells are taken: a bitmap 50 wide with 16-wide cells gives cells at 0, 16 and 32,
    // and the last 2 columns are dropped. If the list held 4 pictures, the result is 4, the index
    // of the first new one.
    for (int left = 0; left + list->width <= pixels->width(); left += list->width) {
        QImage cell = pixels->copy(left, 0, list->width, list->height).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                // The test gets the position in the whole bitmap, not in the cell, because a mask
                // is laid out like the full strip.
                if (transparent(left + x, y, cell.pixel(x, y)))
                    cell.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
        list->images.push_back(std::move(cell));
    }
    return first;
}

} // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return AddHandle<HIMAGELIST>(std::make_shared<ImageListObject>(width, height, flags));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return FindHandle<ImageListObject>(list) && RemoveHandle(list);
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    auto object = FindHandle<ImageListObject>(list);
    const QImage* maskPixels = mask && object && (object->flags & ILC_MASK) ? rux::gdi::BitmapPixels(mask) : nullptr;
    return AddCells(list, image, [maskPixels](int x, int y, QRgb) {
        // Light mask pixels mean transparent. Outside a mask smaller than the image, pixels stay
        // opaque to this test.
        return maskPixels && maskPixels->valid(x, y) && qGray(maskPixels->pixel(x, y)) > 127;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour)
{
    // COLORREF has red in its low byte, QRgb has blue there: 0x0000FF becomes 0xFFFF0000, red in
    // both. The comparison below leaves out alpha.
    const QRgb key = qRgb(int(maskColour & 0xFF), int((maskColour >> 8) & 0xFF), int((maskColour >> 16) & 0xFF));
    return AddCells(list, image, [key](int, int, QRgb pixel) { return (pixel & 0xFFFFFF) == (key & 0xFFFFFF); });
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto object = FindHandle<ImageListObject>(list);
    return object ? int(object->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height)
{
    auto object = FindHandle<ImageListObject>(list);
    if (!object || !width || !height)
        return FALSE;
    *width = object->width;
    *height = object->height;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT)
{
    auto object = FindHandle<ImageListObject>(list);
    QPainter* painter = rux::gdi::DeviceContextPainter(dc);
    if (!object || index < 0 || index >= int(object->images.size()))
        return FALSE;
    // A valid picture with no painter to draw on still counts as success.
    if (painter)
        painter->drawImage(x, y, object->images[std::size_t(index)]);
    return TRUE;
}
