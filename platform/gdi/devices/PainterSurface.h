#pragma once
// A surface over a painter the window layer opened for one paint. The painter's
// state is saved when the surface is made and given back when it goes.

#include "platform/gdi/devices/DeviceSurface.h"

namespace rux::gdi {

class PainterSurface : public DeviceSurface {
public:
    explicit PainterSurface(QPainter* painter, std::function<void()> beforeFirstUse = {});
    ~PainterSurface() override;

    QPainter* Painter() override
    {
        firstUse_.Reached();
        return painter_;
    }
    unsigned PainterGeneration() const override { return 1; }
    std::optional<QRegion> BaseClip() const override { return baseClip_; }
    const QImage* Pixels() const override;
    int DeviceCaps(int index) const override { return ScreenDeviceCaps(index); }
    QPaintDevice* FontDevice() const override { return painter_->device(); }

private:
    QPainter* painter_;
    std::optional<QRegion> baseClip_;
    FirstUse firstUse_;
};

} // namespace rux::gdi
