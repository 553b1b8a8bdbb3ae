#pragma once
// The background picture tiled from (0, 0) over a bitmap at least the size of
// the desktop, so that a paint copies it in one blit. The picture is kept so
// that a pane larger than what was tiled (a new display, a second monitor)
// gets the tiles retiled over its whole size.

#include "chart/control/drawing/OffscreenBitmap.h"

#include <memory>

namespace rux::control {

class TiledBackground {
public:
    TiledBackground() = default;
    ~TiledBackground();
    TiledBackground(const TiledBackground&) = delete;
    TiledBackground& operator=(const TiledBackground&) = delete;

    // Replaces the picture, which is owned from now on, and tiles it over the
    // desktop's size; null removes the background.
    void SetPicture(HBITMAP picture);
    // Tiles again over width x height when that passes the tiled area.
    void Cover(int width, int height);

    bool HasPicture() const noexcept { return tiled_; }
    // The tiled bitmap's device context and size; null and 0 without a picture.
    HDC Dc() const noexcept { return HasPicture() ? tiles_->Dc() : nullptr; }
    int Width() const noexcept { return HasPicture() ? tiles_->Width() : 0; }
    int Height() const noexcept { return HasPicture() ? tiles_->Height() : 0; }

private:
    void Tile(int width, int height);

    HBITMAP picture_ = nullptr;
    std::unique_ptr<OffscreenBitmap> tiles_;
    bool tiled_ = false; // the picture lies tiled over tiles_
};

} // namespace rux::control
