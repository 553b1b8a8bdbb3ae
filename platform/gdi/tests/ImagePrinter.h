#pragma once
// A printer whose one page is an image: a page of the given size in
// millimetres with the image's pixels, so that what a printer device context
// draws can be read back pixel by pixel. The resolution may differ across and
// down, as some printers' do.

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <QImage>
#include <QPagedPaintDevice>

class ImagePrinter : public QPagedPaintDevice {
public:
    ImagePrinter(int widthPx, int heightPx, int widthMm, int heightMm)
        : QPagedPaintDevice(nullptr), image_(widthPx, heightPx, QImage::Format_RGB32), widthMm_(widthMm),
          heightMm_(heightMm)
    {
        image_.fill(Qt::white);
    }

    bool newPage() override
    {
        image_.fill(Qt::white);
        return true;
    }
    QPaintEngine* paintEngine() const override { return image_.paintEngine(); }

    COLORREF Pixel(int x, int y) const
    {
        const QColor color = image_.pixelColor(x, y);
        return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
    }
    // '#' for the pixels of the colour, '.' for others, from x0 to x1 (exclusive) on row y.
    std::string Row(int y, COLORREF color, int x0, int x1) const
    {
        std::string row;
        for (int x = x0; x < x1; ++x)
            row += Pixel(x, y) == color ? '#' : '.';
        return row;
    }
    // The same down column x from y0 to y1 (exclusive).
    std::string Column(int x, COLORREF color, int y0, int y1) const
    {
        std::string column;
        for (int y = y0; y < y1; ++y)
            column += Pixel(x, y) == color ? '#' : '.';
        return column;
    }
    const QImage& Image() const { return image_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return image_.width();
        case PdmHeight: return image_.height();
        case PdmWidthMM: return widthMm_;
        case PdmHeightMM: return heightMm_;
        case PdmDpiX:
        case PdmPhysicalDpiX: return static_cast<int>(image_.width() * 25.4 / widthMm_ + 0.5);
        case PdmDpiY:
        case PdmPhysicalDpiY: return static_cast<int>(image_.height() * 25.4 / heightMm_ + 0.5);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPagedPaintDevice::metric(metric);
        }
    }

private:
    mutable QImage image_;
    int widthMm_;
    int heightMm_;
};
