/*
 * Holds the GDI bitmaps of a skin and tiles the background picture over a larger bitmap that
 * callers can copy from. Both setters delete the bitmaps they replace, so a handle already held
 * must not be passed in again. SetBackground only zeroes the tiled size; the tiling waits for the
 * next TiledBackground call.
 */
#include "ChartSkin.h"

#include "platform/win/WindowApi.h"

#include <algorithm>

ChartSkin::~ChartSkin()
{
    ClearParts();
    SetBackground(nullptr);
}

void ChartSkin::SetParts(const std::array<HBITMAP, PartCount>& parts)
{
    ClearParts();
    parts_ = parts;
}

void ChartSkin::ClearParts()
{
    for (HBITMAP& part : parts_) {
        if (part != nullptr)
            DeleteObject(part);
        part = nullptr;
    }
}

void ChartSkin::SetBackground(HBITMAP picture)
{
    if (background_ != nullptr)
        DeleteObject(background_);
    background_ = picture;
    tiledWidth_ = tiledHeight_ = 0;
}

HDC ChartSkin::TiledBackground(int width, int height)
{
    if (background_ == nullptr)
        return nullptr;
    if (tiledWidth_ >= width && tiledHeight_ >= height)
        return tiled_.Dc();
    // Tiled once at the desktop's size, and again only when a window outgrows it.
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    // On a 1920x1080 desktop a request for 2000x600 gives 2000x1080, so neither side shrinks.
    const int newWidth = std::max({width, tiledWidth_, static_cast<int>(desktop.right - desktop.left)});
    const int newHeight = std::max({height, tiledHeight_, static_cast<int>(desktop.bottom - desktop.top)});
    HDC target = tiled_.Ensure(newWidth, newHeight);
    BITMAP info{};
    if (target == nullptr || GetObjectW(background_, sizeof(info), &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight <= 0)
        return nullptr;
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(source, background_);
    for (int y = 0; y < newHeight; y += info.bmHeight)
        for (int x = 0; x < newWidth; x += info.bmWidth)
            BitBlt(target, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    // Recorded only once the tiles are drawn, so a failed attempt is tried again at the next call.
    tiledWidth_ = newWidth;
    tiledHeight_ = newHeight;
    return target;
}
