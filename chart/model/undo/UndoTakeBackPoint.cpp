/*
 * Remembers the count the manager returns when the mark is opened and hands it back on TakeBack,
 * as the number of units to keep.
 */
#include "chart/model/undo/UndoTakeBackPoint.h"

#include "chart/model/undo/RuxUndoManager.h"

namespace rux::model {

UndoTakeBackPoint::UndoTakeBackPoint() : kept_(RuxUndoManager::Instance().OpenTakeBackMark()) {}

void UndoTakeBackPoint::TakeBack()
{
    RuxUndoManager::Instance().TakeBackOpenUnits(kept_);
}

void UndoTakeBackPoint::End() noexcept
{
    if (!open_)
        return;
    open_ = false;
    RuxUndoManager::Instance().CloseTakeBackMark();
}

} // namespace rux::model
