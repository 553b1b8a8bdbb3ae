#pragma once
// The range, page and position of one scroll bar, with the clamping rules of
// SetScrollInfo. Kept apart from the widget so the rules are tested alone.

#include "platform/win/windows/ScrollBarApi.h"

namespace rux::win {

class ScrollBarState {
public:
    // Applies the members named in info.fMask; returns the clamped position.
    int Apply(const SCROLLINFO& info);
    // Fills the members named in info.fMask.
    void Fill(SCROLLINFO& info) const;
    // True when the page does not show the whole range, so there is something to scroll.
    bool HasSomethingToScroll() const;
    // The largest position the page allows.
    int MaxPosition() const;

    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    int Page() const { return int(page_); }
    int Position() const { return pos_; }
    int TrackPosition() const { return trackPos_; }
    void SetTrackPosition(int position) { trackPos_ = position; }

private:
    void Clamp();

    int min_ = 0;
    int max_ = 100;
    unsigned page_ = 0;
    int pos_ = 0;
    int trackPos_ = 0;
};

} // namespace rux::win
