#pragma once
// An owning list of undo units in execution order.

#include "chart/model/undo/RuxUndoUnit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace rux::model {

using UnitList = std::vector<std::unique_ptr<RuxUndoUnit>>;

// Takes the given unit (found by identity, searching from the end) out of the list; null when absent.
inline std::unique_ptr<RuxUndoUnit> TakeUnit(UnitList& list, const RuxUndoUnit* unit)
{
    auto found = std::find_if(list.rbegin(), list.rend(), [unit](const auto& held) { return held.get() == unit; });
    if (found == list.rend())
        return nullptr;
    std::unique_ptr<RuxUndoUnit> taken = std::move(*found);
    list.erase(std::next(found).base());
    return taken;
}

} // namespace rux::model
