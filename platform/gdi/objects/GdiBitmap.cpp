#include "platform/gdi/objects/GdiBitmap.h"

namespace rux::gdi {

GdiBitmap::GdiBitmap(QImage image, Use use) : image_(std::move(image)), use_(use)
{
    // An image of its own, so no other copy shares (and later moves) the pixel memory.
    if (use_ == Use::DibSection)
        image_.detach();
}

} // namespace rux::gdi
