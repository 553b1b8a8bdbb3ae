/*
 * Keeps one memory device context and swaps a larger bitmap into it whenever a request outgrows
 * the current one in either direction, so that repeated paints reuse the same surface.
 */
#include "chart/control/drawing/OffscreenBitmap.h"

#include "platform/win/windows/PaintApi.h"

#include <algorithm>

namespace rux::control {

OffscreenBitmap::~OffscreenBitmap()
{
    if (dc_ == nullptr)
        return;
    // A bitmap must not be deleted while it is selected into a context, so the first one goes back
    // in beforehand.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

HDC OffscreenBitmap::Ensure(int width, int height)
{
    if (dc_ != nullptr && width <= width_ && height <= height_)
        return dc_;
    // Neither side shrinks: 100 x 50 followed by a request for 80 x 70 gives 100 x 70.
    const int newWidth = std::max({width, width_, 1});
    const int newHeight = std::max({height, height_, 1});
    HDC screen = GetDC(nullptr);
    if (dc_ == nullptr)
        dc_ = CreateCompatibleDC(screen);
    HBITMAP bitmap = dc_ != nullptr ? CreateCompatibleBitmap(screen, newWidth, newHeight) : nullptr;
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr)
        return bitmap_ != nullptr ? dc_ : nullptr;
    HGDIOBJ replaced = SelectObject(dc_, bitmap);
    // Only the first swap hands back the context's own bitmap, which the destructor needs; later
    // swaps hand back ours.
    if (bitmap_ == nullptr)
        previous_ = replaced;
    else
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    width_ = newWidth;
    height_ = newHeight;
    return dc_;
}

} // namespace rux::control
