/*
 * Keeps a picture and an offscreen bitmap covered with copies of it. SetPicture drops the old
 * state and tiles at desktop size; Cover tiles again only when a request exceeds the bitmap in
 * either direction.
 */
#include "chart/control/ganttpane/painting/TiledBackground.h"

#include "chart/control/ganttpane/painting/PictureDc.h"

#include "platform/win/windows/WindowApi.h"

namespace rux::control {

TiledBackground::~TiledBackground()
{
    SetPicture(nullptr);
}

void TiledBackground::SetPicture(HBITMAP picture)
{
    tiles_.reset();
    // Cleared before tiling, so if the first Tile fails, HasPicture stays false and Cover does
    // nothing.
    tiled_ = false;
    if (picture_ != nullptr)
        DeleteObject(picture_);
    picture_ = picture;
    if (picture_ == nullptr)
        return;
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    tiles_ = std::make_unique<OffscreenBitmap>();
    Tile(desktop.right - desktop.left, desktop.bottom - desktop.top);
}

void TiledBackground::Cover(int width, int height)
{
    // HasPicture comes first because tiles_ is null until a picture is set.
    if (HasPicture() && (width > tiles_->Width() || height > tiles_->Height()))
        Tile(width, height);
}

void TiledBackground::Tile(int width, int height)
{
    HDC target = tiles_->Ensure(width, height);
    const PictureDc source(picture_);
    const SIZE size = source.Size();
    if (target == nullptr || source.Dc() == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    // One more row and column than fit, so the last partial tiles are covered.
    const int columns = tiles_->Width() / size.cx + 1;
    // A bitmap 200 high with a picture 7 high gets 28 + 1 = 29 rows; the last starts at y 196 and
    // is cut by the bitmap's edge.
    const int rows = tiles_->Height() / size.cy + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            BitBlt(target, column * size.cx, row * size.cy, size.cx, size.cy, source.Dc(), 0, 0, SRCCOPY);
    tiled_ = true;
}

} // namespace rux::control
