#pragma once
// The splitter bar's drag: a press grabs the bar at an x within it; every move
// proposes the distance from the grab point, which the container may change
// (BeforeMove), moves the bar by what is left and reports the move (AfterMove).

#include "platform/base/WinTypes.h"

#include <functional>

namespace rux::control {

class SplitterDrag {
public:
    struct Moves {
        std::function<void(LONG& delta)> beforeMove;
        std::function<void(LONG delta)> moveBar;
        std::function<void()> afterMove;
    };

    void Press(int x) noexcept;
    void Release() noexcept { dragging_ = false; }
    bool Dragging() const noexcept { return dragging_; }
    // A pointer move to x within the bar; nothing unless dragging and moved.
    void MoveTo(int x, const Moves& moves) const;

private:
    int grabX_ = 0;
    bool dragging_ = false;
};

} // namespace rux::control
