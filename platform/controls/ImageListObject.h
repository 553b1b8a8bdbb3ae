#pragma once
// An image list behind its handle: the images with transparency from their masks.

#include "platform/base/HandleTable.h"

#include <QImage>

#include <vector>

namespace rux::win {

class ImageListObject : public HandleObject {
public:
    ImageListObject(int width, int height, unsigned flags) : width(width), height(height), flags(flags) {}
    HandleKind Kind() const override { return HandleKind::ImageList; }

    const int width;
    const int height;
    const unsigned flags;
    std::vector<QImage> images; // ARGB, transparent where masked
};

} // namespace rux::win
