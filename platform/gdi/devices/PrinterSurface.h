#pragma once
// A surface over a printer or PDF writer. The painter runs from the surface's
// making to its end, which finishes the document; pages follow StartPage and EndPage.

#include "platform/gdi/devices/DeviceSurface.h"

class QPagedPaintDevice;

namespace rux::gdi {

class PrinterSurface : public DeviceSurface {
public:
    explicit PrinterSurface(QPagedPaintDevice* device);
    ~PrinterSurface() override;

    // False when the painter could not start on the device.
    bool IsActive() const { return painter_.isActive(); }

    QPainter* Painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    unsigned PainterGeneration() const override { return 1; }
    const QImage* Pixels() const override { return nullptr; }
    int DeviceCaps(int index) const override;
    QPaintDevice* FontDevice() const override;
    bool StartPage() override;
    bool EndPage() override;

private:
    QPagedPaintDevice* device_;
    QPainter painter_;
    bool pageEnded_ = false;
};

} // namespace rux::gdi
