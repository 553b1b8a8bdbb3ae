#pragma once
// A group of units recorded by one user action: undone and redone as one step
// under the caption of the transaction.

#include "chart/model/undo/UnitList.h"

namespace rux::model {

class RuxUndoTransaction : public RuxUndoUnit {
public:
    RuxUndoTransaction() = default;

    // Runs every unit's Do, first to last; at the first failure takes back the
    // units that ran and returns it.
    HRESULT Do() override;
    // Runs every unit's Undo, last to first; at the first failure redoes the
    // units that were undone and returns it.
    HRESULT Undo() override;
    // Appends a unit; the transaction owns it.
    virtual void Add(std::unique_ptr<RuxUndoUnit> unit);

    std::size_t Count() const noexcept { return units_.size(); }
    // The unit added last; null while none is.
    RuxUndoUnit* Latest() const noexcept { return units_.empty() ? nullptr : units_.back().get(); }
    // Undoes and deletes the units after the first `kept`, latest first.
    void TakeBackAfter(std::size_t kept);
    // Takes the given unit out again (found by identity) and hands it back; null when absent.
    std::unique_ptr<RuxUndoUnit> Remove(const RuxUndoUnit* unit);

private:
    UnitList units_;
};

} // namespace rux::model
