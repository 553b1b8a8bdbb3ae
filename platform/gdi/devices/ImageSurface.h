#pragma once
// A surface over a QImage: a memory device context's selected bitmap or a
// window's image outside its paint. The painter starts at the first drawing
// and ends when the image changes or the surface goes.

#include "platform/gdi/devices/DeviceSurface.h"

namespace rux::gdi {

class ImageSurface : public DeviceSurface {
public:
    explicit ImageSurface(QImage* image, std::function<void()> beforeFirstUse = {})
        : image_(image), firstUse_(std::move(beforeFirstUse))
    {
    }
    ~ImageSurface() override;

    QPainter* Painter() override;
    unsigned PainterGeneration() const override { return generation_; }
    const QImage* Pixels() const override
    {
        firstUse_.Reached();
        return image_;
    }
    int DeviceCaps(int index) const override { return ScreenDeviceCaps(index); }
    QPaintDevice* FontDevice() const override;
    bool SelectImage(QImage* image) override;

private:
    QImage* image_;
    QPainter painter_;
    unsigned generation_ = 0;
    FirstUse firstUse_;
};

} // namespace rux::gdi
