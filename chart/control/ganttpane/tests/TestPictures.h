/*
 * Builds small bitmaps for tests and reads single pixels back as COLORREF, so a test can compare
 * what it drew with what it put in. Both directions pass through QColor, whose channels are taken
 * one by one because COLORREF keeps red in its lowest byte.
 */
#pragma once
// Pictures for skin and background tests: a solid colour with a few marked pixels.

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <QImage>

#include <initializer_list>

namespace rux::control {

struct MarkedPixel {
    int x;
    int y;
    COLORREF color;
};

inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline HBITMAP MakePicture(int width, int height, COLORREF color, std::initializer_list<MarkedPixel> marks = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    // Marks are painted after the fill and in list order, so a later mark on the same pixel wins.
    for (const MarkedPixel& mark : marks)
        image.setPixelColor(mark.x, mark.y, ToQColor(mark.color));
    return rux::gdi::CreateBitmapFromImage(image);
}

inline COLORREF PicturePixel(HBITMAP picture, int x, int y)
{
    const QColor color = rux::gdi::BitmapPixels(picture)->pixelColor(x, y);
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace rux::control
