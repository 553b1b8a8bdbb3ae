#include "chart/control/splitter/SplitterDrag.h"

namespace rux::control {

void SplitterDrag::Press(int x) noexcept
{
    grabX_ = x;
    dragging_ = true;
}

void SplitterDrag::MoveTo(int x, const Moves& moves) const
{
    if (!dragging_)
        return;
    LONG delta = x - grabX_;
    if (delta == 0)
        return;
    moves.beforeMove(delta);
    if (delta != 0)
        moves.moveBar(delta);
    // The grab point stays: the bar moved with the pointer.
    moves.afterMove();
}

} // namespace rux::control
