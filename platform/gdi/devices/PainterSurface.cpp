/*
 * Borrows an active painter, saving its state at the start and restoring it at the end.
 */
#include "platform/gdi/devices/PainterSurface.h"

#include <QImage>
#include <QPaintDevice>

namespace rux::gdi {

PainterSurface::PainterSurface(QPainter* painter, std::function<void()> beforeFirstUse)
    : painter_(painter), firstUse_(std::move(beforeFirstUse))
{
    painter_->save();
    // Without this test, an unclipped painter could not be told from one clipped to nothing.
    if (painter_->hasClipping())
        baseClip_ = painter_->clipRegion();
}

PainterSurface::~PainterSurface()
{
    painter_->restore();
}

const QImage* PainterSurface::Pixels() const
{
    firstUse_.Reached();
    QPaintDevice* device = painter_->device();
    // The cast is valid only for an image; other devices give null.
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(device);
}

} // namespace rux::gdi
