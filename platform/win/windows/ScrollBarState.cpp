/*
 * Holds a scroll bar's numbers to one consistent set. Apply stores the members its mask names and
 * then clamps page, position and track position together, so a smaller range also pulls in values
 * set earlier. Fill copies out the members its own mask names and changes nothing.
 */
#include "platform/win/windows/ScrollBarState.h"

#include <algorithm>
#include <cstdint>

namespace rux::win {

namespace {

// The number of positions in [min, max]; 64-bit so the full int range does not overflow.
std::int64_t RangeSize(int min, int max)
{
    return std::max<std::int64_t>(0, std::int64_t(max) - min + 1);
}

} // namespace

int ScrollBarState::Apply(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        min_ = info.nMin;
        max_ = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        page_ = info.nPage;
    if (info.fMask & SIF_POS)
        pos_ = info.nPos;
    Clamp();
    return pos_;
}

void ScrollBarState::Clamp()
{
    // The page comes first because MaxPosition depends on it.
    page_ = unsigned(std::min<std::int64_t>(page_, RangeSize(min_, max_)));
    pos_ = std::clamp(pos_, min_, MaxPosition());
    trackPos_ = std::clamp(trackPos_, min_, MaxPosition());
}

int ScrollBarState::MaxPosition() const
{
    // Range 0 to 99 with page 10 gives 99 - 9 = 90; page 0 counts as 1 and gives 99. The result is
    // at least min_, as std::clamp requires of its upper bound.
    const std::int64_t last = std::int64_t(max_) - std::max<std::int64_t>(std::int64_t(page_) - 1, 0);
    return int(std::max<std::int64_t>(min_, last));
}

bool ScrollBarState::HasSomethingToScroll() const
{
    return max_ > min_ && std::int64_t(page_) < RangeSize(min_, max_);
}

void ScrollBarState::Fill(SCROLLINFO& info) const
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = min_;
        info.nMax = max_;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = page_;
    if (info.fMask & SIF_POS)
        info.nPos = pos_;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = trackPos_;
}

} // namespace rux::win
