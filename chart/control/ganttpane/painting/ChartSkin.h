#pragma once
// The pictures of a chosen skin and background, owned by the pane: seven
// optional bar pictures and the background picture tiled for painting.

#include "chart/control/ganttpane/painting/TiledBackground.h"

#include <array>

namespace rux::control {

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
    void SetBackground(HBITMAP picture) { background_.SetPicture(picture); }
    // Makes the tiled background cover at least width x height.
    void CoverBackground(int width, int height) { background_.Cover(width, height); }
    const TiledBackground& Background() const noexcept { return background_; }

private:
    std::array<HBITMAP, PartCount> parts_{};
    TiledBackground background_;
};

} // namespace rux::control
