/*
 * Gives a drawing test a surface to draw on and to inspect. Drawing goes through the device
 * context, while reading goes straight to the pixels behind the bitmap handle. The bitmap stays
 * selected from constructor to destructor, so both sides see the same picture.
 */
#pragma once
// A memory device context with a white bitmap of its own, and its pixels read back as COLORREFs.

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <QImage>

#include <string>

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height))
    {
        // Keeps the object that was selected before, since it has to go back before the bitmap is
        // deleted.
        previous_ = SelectObject(dc_, bitmap_);
        Fill(RGB(255, 255, 255));
    }
    ~MemoryCanvas()
    {
        // The order matters: GDI does not delete a bitmap that is still selected into a device
        // context.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would own the same handles and delete them a second time.
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }

    void Fill(COLORREF color)
    {
        const QImage* pixels = rux::gdi::BitmapPixels(bitmap_);
        RECT all{0, 0, pixels->width(), pixels->height()};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }

    COLORREF Pixel(int x, int y) const
    {
        const QColor color = rux::gdi::BitmapPixels(bitmap_)->pixelColor(x, y);
        return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
    }

    // A row as text: '#' for pixels of the colour, '.' for others.
    std::string Row(int y, COLORREF color, int fromX = 0, int toX = -1) const
    {
        // A negative toX means up to the right edge. With fromX 2 and toX 5 the text has three
        // characters, for x 2, 3 and 4.
        const int end = toX < 0 ? rux::gdi::BitmapPixels(bitmap_)->width() : toX;
        std::string row;
        for (int x = fromX; x < end; ++x)
            row += Pixel(x, y) == color ? '#' : '.';
        return row;
    }

    int Count(COLORREF color) const
    {
        const QImage* pixels = rux::gdi::BitmapPixels(bitmap_);
        int count = 0;
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x)
                count += Pixel(x, y) == color ? 1 : 0;
        return count;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
