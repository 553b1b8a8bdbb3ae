/*
 * Keeps the current page within 1..count, or at 0 without pages, whatever changes.
 */
#include "platform/printdialogs/PageStepper.h"

#include <algorithm>

namespace rux::printing {

void PageStepper::SetPageCount(int count)
{
    count_ = std::max(0, count);
    // From page 5, a new count of 3 gives page 3; from no page it starts at 1.
    GoTo(current_ == 0 ? 1 : current_);
}

void PageStepper::SetPagesShown(int pages)
{
    shown_ = std::clamp(pages, 1, 2);
}

void PageStepper::Next()
{
    if (CanNext())
        ++current_;
}

void PageStepper::Previous()
{
    if (CanPrevious())
        --current_;
}

void PageStepper::GoTo(int page)
{
    current_ = count_ == 0 ? 0 : std::clamp(page, 1, count_);
}

} // namespace rux::printing
