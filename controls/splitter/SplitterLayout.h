#pragma once
// Where a two-pane splitter puts its panes: side by side (vertical split) or
// one above the other (horizontal split), the bar's hit area, the limits a
// drag is clamped to, one-pane states, and the split remembered in the
// application profile under the splitter's id.

#include "platform/base/WinGeometry.h"

#include <string>

namespace rux::common {
}

namespace rux::common {
class ApplicationProfile;
}

namespace rux::splitter {

enum class SplitMode { None = 0, Vertical = 1, Horizontal = 2 };
enum class OnePane { None, LeftOnly, RightOnly, TopOnly };

class SplitterLayout {
public:
    static constexpr int Thickness = 4;

    // profile may be null: the defaults are used and nothing is written.
    SplitterLayout(const rux::common::ApplicationProfile* profile, int id, int firstSmallest, int secondSmallest);

    void SetClient(const RECT& client) { client_ = client; }
    const RECT& Client() const { return client_; }
    // Which panes have a window; panes without one are left alone.
    void SetPanes(bool first, bool second) { firstPane_ = first, secondPane_ = second; }

    void SetUpVertical();
    void SetUpHorizontal();
    void MakeVertical();
    void MakeHorizontal();
    void SetSplitPosition(int coordinate);
    int GetSplitPosition() const;
    SplitMode Mode() const { return mode_; }

    void ShowLeftOnly();
    void ShowRightOnly();
    void ShowTopOnly();
    void ShowBothPanes();
    OnePane OnePaneState() const { return onePane_; }

    // The window got a new client size.
    void Resize(const RECT& client);

    // Dragging the bar, in client coordinates. Begin is refused outside the bar.
    bool BeginDrag(POINT point);
    void MoveDrag(POINT point);
    void EndDrag(POINT point);
    void CancelDrag() { dragging_ = false; }
    bool Dragging() const { return dragging_; }
    bool OverBar(POINT point) const;
    // Where the tracker stands along the drag axis while dragging.
    int TrackerPosition() const { return tracker_; }

    int ClampVertical(int x) const;
    int ClampHorizontal(int y) const;

    // Writes the split of each mode whose pane rectangle is not empty.
    void Save() const;

    RECT left{}, right{}, top{}, bottom{};
    RECT verticalBar{}, horizontalBar{};
    int leftWidth = 0;
    int bottomHeight = 0;

    std::wstring VerticalSection() const;
    std::wstring HorizontalSection() const;

private:
    void LayOutVertical(int x);
    void LayOutHorizontal(int y);
    void Fill(RECT& kept, RECT& dropped);

    const rux::common::ApplicationProfile* profile_;
    int id_;
    int firstSmallest_;
    int secondSmallest_;
    RECT client_{};
    bool firstPane_ = true;
    bool secondPane_ = true;
    SplitMode mode_ = SplitMode::None;
    bool verticalSetUp_ = false;
    bool horizontalSetUp_ = false;
    OnePane onePane_ = OnePane::None;
    bool dragging_ = false;
    int tracker_ = 0;
};

} // namespace rux::splitter
