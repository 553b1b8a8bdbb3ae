/*
 * Counts nested scopes and collects the noted owners in file-wide state; the destructor that
 * brings the count to zero empties the list and clears each owner's range.
 */
#include "chart/model/tasks/scheduling/SubtaskRangeScope.h"

#include "chart/model/tasks/task/RuxTask.h"

#include <utility>
#include <vector>

namespace rux::model {

namespace {

int openScopes = 0;
std::vector<CComPtr<RuxTask>> keptOwners;

} // namespace

SubtaskRangeScope::SubtaskRangeScope() noexcept
{
    ++openScopes;
}

bool SubtaskRangeScope::IsOpen() noexcept
{
    return openScopes > 0;
}

SubtaskRangeScope::~SubtaskRangeScope()
{
    if (--openScopes > 0)
        return;
    // Walking a local list keeps the iteration valid even if a Keep call comes in meanwhile.
    std::vector<CComPtr<RuxTask>> kept = std::move(keptOwners);
    keptOwners.clear();
    for (const CComPtr<RuxTask>& owner : kept)
        owner->Subtasks().ForgetDateRange();
}

void SubtaskRangeScope::Keep(RuxTask& owner)
{
    // The counted reference keeps the owner alive until then; an owner noted twice is listed
    // twice.
    keptOwners.emplace_back(&owner);
}

} // namespace rux::model
