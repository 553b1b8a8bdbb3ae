/*
 * Starts a painter on the image when drawing first needs it, and counts each start so that the
 * context can notice a fresh painter.
 */
#include "platform/gdi/devices/ImageSurface.h"

#include <QImage>

namespace rux::gdi {

ImageSurface::~ImageSurface()
{
    if (painter_.isActive())
        painter_.end();
}

QPainter* ImageSurface::Painter()
{
    if (image_ == nullptr || image_->isNull())
        return nullptr;
    firstUse_.Reached();
    if (!painter_.isActive()) {
        if (!painter_.begin(image_))
            return nullptr;
        ++generation_;
    }
    return &painter_;
}

QPaintDevice* ImageSurface::FontDevice() const
{
    return image_ != nullptr && !image_->isNull() ? image_ : nullptr;
}

bool ImageSurface::SelectImage(QImage* image)
{
    // The painter must end before the pointer changes, because it is still open on the old image.
    if (painter_.isActive())
        painter_.end();
    image_ = image;
    return true;
}

} // namespace rux::gdi
