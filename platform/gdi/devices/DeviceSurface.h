#pragma once
// What a device context draws on: a bitmap or a window's image, a window's
// painter during a paint, or a printer. The device context keeps the drawing
// state; the surface gives the painter, the pixels and the device metrics.

#include <QPainter>
#include <QRegion>

#include <functional>
#include <optional>
#include <utility>

class QImage;
class QPaintDevice;

namespace rux::gdi {

class DeviceSurface {
public:
    virtual ~DeviceSurface() = default;

    // The painter, made active on demand; null when drawing goes nowhere.
    virtual QPainter* Painter() = 0;
    // Changes whenever the painter starts anew, so the device context knows to set its clipping again.
    virtual unsigned PainterGeneration() const = 0;
    // The clipping the painter came with, which the device context's own clipping narrows.
    virtual std::optional<QRegion> BaseClip() const { return std::nullopt; }
    // The pixels drawn so far, for blits from this surface; null when they cannot be read.
    virtual const QImage* Pixels() const = 0;
    // GetDeviceCaps of the device.
    virtual int DeviceCaps(int index) const = 0;
    // The device text is measured for; null for the screen.
    virtual QPaintDevice* FontDevice() const = 0;
    // Points the surface at other pixels (null: nowhere); false where the surface has fixed pixels.
    virtual bool SelectImage(QImage*) { return false; }
    // Page brackets of printers; false elsewhere.
    virtual bool StartPage() { return false; }
    virtual bool EndPage() { return false; }
};

// What runs once, before a surface is first drawn on or read.
class FirstUse {
public:
    explicit FirstUse(std::function<void()> work) : work_(std::move(work)) {}
    void Reached() const
    {
        if (work_)
            std::exchange(work_, nullptr)();
    }

private:
    mutable std::function<void()> work_;
};

// GetDeviceCaps of the screen, which every display device context reports.
int ScreenDeviceCaps(int index);

} // namespace rux::gdi
