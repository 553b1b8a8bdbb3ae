/*
 * Computes the rectangles of two panes and of the bar between them from a client rectangle, and
 * carries a drag of that bar from begin to end. The client rectangle has to be set before a split
 * is set up, because the set-up lays out the stored or default split at once. leftWidth and
 * bottomHeight remember the split; resizing, mode switches and the return from a one-pane state
 * rebuild the rectangles from them. Saving reads the rectangles themselves, not these two numbers.
 */
#include "controls/splitter/SplitterLayout.h"

#include "common/settings/ApplicationProfile.h"

#include <algorithm>

using rux::common::ApplicationProfile;

namespace rux::splitter {

namespace {

constexpr const wchar_t* VerticalEntry = L"VertSplitPos";
constexpr const wchar_t* HorizontalEntry = L"HorizSplitPos";

// Reversed edges count as empty too, not just zero width or height.
bool Empty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The right and bottom edges are outside, so a bar from 394 to 402 is hit at 394 but not at 402.
bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

SplitterLayout::SplitterLayout(const ApplicationProfile* profile, int id, int firstSmallest, int secondSmallest)
    : profile_(profile), id_(id), firstSmallest_(firstSmallest), secondSmallest_(secondSmallest)
{
}

std::wstring SplitterLayout::VerticalSection() const
{
    return L"splt\\init_v" + std::to_wstring(id_);
}

std::wstring SplitterLayout::HorizontalSection() const
{
    return L"splt\\init_h" + std::to_wstring(id_);
}

// x is the middle of the gap between the panes. With x 242 the left pane ends at 240, the right
// one starts at 244, and the bar's hit area runs from 238 to 246, twice as wide as the gap.
void SplitterLayout::LayOutVertical(int x)
{
    verticalBar = {x - Thickness, client_.top, x + Thickness, client_.bottom};
    if (firstPane_)
        left = {client_.left, client_.top, x - Thickness / 2, client_.bottom};
    // Measured from left.right, so the left pane has to be placed first. Without a first pane,
    // left keeps its earlier edge and the right pane follows that.
    if (secondPane_)
        right = {left.right + Thickness, client_.top, client_.right, client_.bottom};
}

// Mirrors LayOutVertical, but the bottom pane leads: with y 398 it starts at 400 and the top pane,
// derived from bottom.top, ends at 396.
void SplitterLayout::LayOutHorizontal(int y)
{
    horizontalBar = {0, y - Thickness, client_.right, y + Thickness};
    if (secondPane_)
        bottom = {client_.left, y + Thickness / 2, client_.right, client_.bottom};
    if (firstPane_)
        top = {client_.left, client_.top, client_.right, bottom.top - Thickness};
}

// The bar rectangles and the remembered sizes stay untouched, which lets ShowBothPanes bring the
// split back.
void SplitterLayout::Fill(RECT& kept, RECT& dropped)
{
    kept = client_;
    dropped = {};
}

void SplitterLayout::SetUpVertical()
{
    mode_ = SplitMode::Vertical;
    verticalSetUp_ = true;
    const int stored = profile_ != nullptr
                           ? int(profile_->GetProfileInt(VerticalSection().c_str(), VerticalEntry, 2 * firstSmallest_))
                           : 2 * firstSmallest_;
    // Gives left an edge even when there is no first pane, since LayOutVertical then skips left
    // but still reads left.right.
    left = {client_.left, client_.top, stored, client_.bottom};
    if (onePane_ == OnePane::LeftOnly)
        Fill(left, right);
    else if (onePane_ == OnePane::RightOnly)
        Fill(right, left);
    else {
        // Half the thickness is added because LayOutVertical takes it off again, so left.right
        // ends up exactly at the stored value.
        LayOutVertical(stored + Thickness / 2);
        leftWidth = left.right - client_.left;
    }
}

void SplitterLayout::SetUpHorizontal()
{
    mode_ = SplitMode::Horizontal;
    horizontalSetUp_ = true;
    bottomHeight = profile_ != nullptr
                       ? int(profile_->GetProfileInt(HorizontalSection().c_str(), HorizontalEntry, 2 * secondSmallest_))
                       : 2 * secondSmallest_;
    if (onePane_ == OnePane::TopOnly)
        Fill(top, bottom);
    else
        LayOutHorizontal(client_.bottom - Thickness / 2 - bottomHeight);
}

// The profile is read on the first switch only; later switches use leftWidth. If left is empty by
// then, the mode stays as it was.
void SplitterLayout::MakeVertical()
{
    if (!verticalSetUp_) {
        SetUpVertical();
    } else if (!Empty(left)) {
        mode_ = SplitMode::Vertical;
        LayOutVertical(client_.left + leftWidth + Thickness / 2);
    }
}

void SplitterLayout::MakeHorizontal()
{
    if (!horizontalSetUp_) {
        SetUpHorizontal();
    } else if (!Empty(bottom)) {
        mode_ = SplitMode::Horizontal;
        LayOutHorizontal(ClampHorizontal(client_.bottom - Thickness / 2 - bottomHeight));
    }
}

// Takes the same coordinate that GetSplitPosition returns: the left pane's right edge or the
// bottom pane's top edge. It is not clamped, and it is ignored while one pane is shown alone.
void SplitterLayout::SetSplitPosition(int coordinate)
{
    if (onePane_ != OnePane::None)
        return;
    if (mode_ == SplitMode::Vertical) {
        LayOutVertical(coordinate + Thickness / 2);
        leftWidth = left.right - client_.left;
    } else if (mode_ == SplitMode::Horizontal) {
        LayOutHorizontal(coordinate - Thickness / 2);
        bottomHeight = bottom.bottom - bottom.top;
    }
}

int SplitterLayout::GetSplitPosition() const
{
    if (mode_ == SplitMode::Vertical)
        return left.right;
    if (mode_ == SplitMode::Horizontal)
        return bottom.top;
    return 0;
}

// Refused while another one-pane state holds, so going from one to the other needs ShowBothPanes
// in between.
void SplitterLayout::ShowLeftOnly()
{
    if (mode_ != SplitMode::Vertical || !firstPane_ || onePane_ != OnePane::None)
        return;
    onePane_ = OnePane::LeftOnly;
    Fill(left, right);
}

void SplitterLayout::ShowRightOnly()
{
    if (mode_ != SplitMode::Vertical || !secondPane_ || onePane_ != OnePane::None)
        return;
    onePane_ = OnePane::RightOnly;
    Fill(right, left);
}

void SplitterLayout::ShowTopOnly()
{
    if (mode_ != SplitMode::Horizontal || !firstPane_ || onePane_ != OnePane::None)
        return;
    onePane_ = OnePane::TopOnly;
    Fill(top, bottom);
}

void SplitterLayout::ShowBothPanes()
{
    const OnePane was = onePane_;
    onePane_ = OnePane::None;
    if (was == OnePane::LeftOnly || was == OnePane::RightOnly)
        LayOutVertical(client_.left + leftWidth + Thickness / 2);
    else if (was == OnePane::TopOnly)
        LayOutHorizontal(ClampHorizontal(client_.bottom - Thickness / 2 - bottomHeight));
}

void SplitterLayout::Resize(const RECT& client)
{
    client_ = client;
    if (mode_ == SplitMode::Vertical) {
        if (onePane_ == OnePane::LeftOnly)
            Fill(left, right);
        else if (onePane_ == OnePane::RightOnly)
            Fill(right, left);
        else
            LayOutVertical(client_.left + leftWidth + Thickness / 2);
    } else if (mode_ == SplitMode::Horizontal) {
        if (onePane_ == OnePane::TopOnly)
            Fill(top, bottom);
        else
            LayOutHorizontal(ClampHorizontal(client_.bottom - Thickness / 2 - bottomHeight));
    }
}

// The first pane's limit is applied last and wins when both cannot be met: width 200 with limits
// of 150 turns 100 into 50, then into 150.
int SplitterLayout::ClampVertical(int x) const
{
    x = std::min(x, int(client_.right) - secondSmallest_);
    return std::max(x, int(client_.left) + firstSmallest_);
}

int SplitterLayout::ClampHorizontal(int y) const
{
    y = std::min(y, int(client_.bottom) - secondSmallest_);
    return std::max(y, int(client_.top) + firstSmallest_);
}

bool SplitterLayout::OverBar(POINT point) const
{
    // The bar rectangles keep their old place while one pane fills the window, so the state has to
    // be tested before them.
    if (onePane_ != OnePane::None)
        return false;
    if (mode_ == SplitMode::Vertical)
        return Inside(verticalBar, point);
    if (mode_ == SplitMode::Horizontal)
        return Inside(horizontalBar, point);
    return false;
}

// A drag moves only tracker_; the panes and the remembered size change in EndDrag, so CancelDrag
// has nothing to undo.
bool SplitterLayout::BeginDrag(POINT point)
{
    if (!OverBar(point))
        return false;
    dragging_ = true;
    tracker_ = mode_ == SplitMode::Vertical ? ClampVertical(point.x) : ClampHorizontal(point.y);
    return true;
}

void SplitterLayout::MoveDrag(POINT point)
{
    if (dragging_)
        tracker_ = mode_ == SplitMode::Vertical ? ClampVertical(point.x) : ClampHorizontal(point.y);
}

// Clamps the release point itself rather than reusing tracker_, so the result does not depend on a
// last move.
void SplitterLayout::EndDrag(POINT point)
{
    if (!dragging_)
        return;
    dragging_ = false;
    if (mode_ == SplitMode::Vertical) {
        LayOutVertical(ClampVertical(point.x));
        leftWidth = left.right - client_.left;
    } else if (mode_ == SplitMode::Horizontal) {
        LayOutHorizontal(ClampHorizontal(point.y));
        bottomHeight = bottom.bottom - bottom.top;
    }
}

void SplitterLayout::Save() const
{
    if (profile_ == nullptr)
        return;
    // A pane shown alone fills the window: that is no split to remember.
    const bool verticalAlone = onePane_ == OnePane::LeftOnly || onePane_ == OnePane::RightOnly;
    // A left pane shown alone is not empty, so it needs the extra test. A top pane shown alone has
    // emptied bottom, which the next test catches.
    if (!Empty(left) && !verticalAlone)
        profile_->WriteProfileInt(VerticalSection().c_str(), VerticalEntry, left.right);
    if (!Empty(bottom))
        profile_->WriteProfileInt(HorizontalSection().c_str(), HorizontalEntry, bottom.bottom - bottom.top);
}

} // namespace rux::splitter
