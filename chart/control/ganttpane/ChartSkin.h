#pragma once
// The pictures of a chosen skin and background, owned by the pane: seven
// optional bar pictures and one background picture.

#include "platform/gdi/Gdi.h"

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
    HBITMAP Background() const noexcept { return background_; }

private:
    std::array<HBITMAP, PartCount> parts_{};
    HBITMAP background_ = nullptr;
};
