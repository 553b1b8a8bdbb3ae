#pragma once
// A memory device context with a bitmap selected into it that grows whenever
// a larger area is asked for, so a window larger than the desktop it was
// created on (a new display, a second monitor) never draws past its end.

#include "platform/gdi/objects/Gdi.h"

namespace rux::control {

class OffscreenBitmap {
public:
    OffscreenBitmap() = default;
    ~OffscreenBitmap();
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    // The device context, its bitmap at least width x height; null when it cannot be made.
    HDC Ensure(int width, int height);
    HDC Dc() const noexcept { return dc_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace rux::control
