#pragma once
// The pictures the chart is drawn with when a skin or a background is chosen:
// seven optional bar pictures, and a background picture tiled from the chart's
// top-left corner over a bitmap that grows with the window.

#include "OffscreenBitmap.h"

#include <array>

class ChartSkin {
public:
    enum Part { BarLeft, BarCenter, BarRight, GroupLeft, GroupCenter, GroupRight, Milestone, PartCount };

    ChartSkin() = default;
    ~ChartSkin();
    ChartSkin(const ChartSkin&) = delete;
    ChartSkin& operator=(const ChartSkin&) = delete;

    // Replaces every part; each given bitmap (or null) is owned from now on.
    void SetParts(const std::array<HBITMAP, PartCount>& parts);
    void ClearParts();
    HBITMAP PartBitmap(Part part) const { return parts_[part]; }

    // Replaces the background picture, which is owned from now on; null removes it.
    void SetBackground(HBITMAP picture);
    bool HasBackground() const noexcept { return background_ != nullptr; }
    // The picture tiled over at least width x height (and the desktop); null without one.
    HDC TiledBackground(int width, int height);

private:
    std::array<HBITMAP, PartCount> parts_{};
    HBITMAP background_ = nullptr;
    OffscreenBitmap tiled_;
    int tiledWidth_ = 0;
    int tiledHeight_ = 0;
};
