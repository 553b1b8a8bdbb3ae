#include "chart/model/tasks/scheduling/SummaryDeferral.h"

#include "chart/model/tasks/task/RuxTask.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace rux::model {

namespace {

int openDeferrals = 0;
std::vector<CComPtr<RuxTask>> notedTasks;
std::unordered_set<RuxTask*> notedSet;

// The number of ancestors of each task, each ancestor's walked once for all of them.
class Depths {
public:
    std::size_t Of(RuxTask* task)
    {
        std::vector<RuxTask*>& path = path_;
        path.clear();
        std::size_t depth = 0;
        for (RuxTask* each = task; each != nullptr; each = each->Parent()) {
            if (auto known = depths_.find(each); known != depths_.end()) {
                depth = known->second + 1;
                break;
            }
            path.push_back(each);
        }
        if (path.empty())
            return depth - 1;
        // path.back() is the highest task not yet known: its depth is the one found above it.
        for (auto each = path.rbegin(); each != path.rend(); ++each)
            depths_[*each] = depth++;
        return depth - 1;
    }

private:
    std::unordered_map<RuxTask*, std::size_t> depths_;
    std::vector<RuxTask*> path_; // the tasks above the one asked for whose depth is not yet known
};

} // namespace

SummaryDeferral::~SummaryDeferral()
{
    try {
        Close();
    } catch (...) {
        // Out of memory while the summaries followed: they keep the dates they had.
    }
}

void SummaryDeferral::Open() noexcept
{
    ++openDeferrals;
}

bool SummaryDeferral::IsOpen() noexcept
{
    return openDeferrals > 0;
}

void SummaryDeferral::Note(RuxTask& task)
{
    // Subtasks of one list changing one after another note their owner again
    // and again, with a few other owners between them (a link into another
    // list): the owners noted last need no look-up in the set.
    constexpr std::size_t kRecent = 8;
    const std::size_t recent = std::min(notedTasks.size(), kRecent);
    for (std::size_t back = 1; back <= recent; ++back)
        if (notedTasks[notedTasks.size() - back] == &task)
            return;
    if (notedSet.insert(&task).second)
        notedTasks.emplace_back(&task);
}

void SummaryDeferral::Close()
{
    if (openDeferrals == 0 || --openDeferrals > 0)
        return;
    std::vector<CComPtr<RuxTask>> noted = std::move(notedTasks);
    notedTasks.clear();
    notedSet.clear();
    FollowNoted(std::move(noted));
}

// Deepest first, so that each task follows subtasks that have already followed
// theirs; a task whose dates moved (or that is no summary any more) has its
// parent follow after it, as an immediate follow would. The tasks wait in a
// list per depth; a depth's list is sorted once, when its turn comes (a task of
// one depth only ever adds its parent to the next list up), and followed from
// the highest address down, each task once.
void SummaryDeferral::FollowNoted(std::vector<CComPtr<RuxTask>> noted)
{
    Depths depths;
    std::vector<std::vector<CComPtr<RuxTask>>> levels;
    for (CComPtr<RuxTask>& task : noted) {
        const std::size_t depth = depths.Of(task.p);
        if (levels.size() <= depth)
            levels.resize(depth + 1);
        levels[depth].push_back(std::move(task));
    }
    noted.clear();
    const auto higher = [](const CComPtr<RuxTask>& left, const CComPtr<RuxTask>& right) { return left.p > right.p; };
    const auto same = [](const CComPtr<RuxTask>& left, const CComPtr<RuxTask>& right) { return left.p == right.p; };
    for (std::size_t depth = levels.size(); depth-- > 0;) {
        std::vector<CComPtr<RuxTask>> level = std::move(levels[depth]);
        std::sort(level.begin(), level.end(), higher);
        level.erase(std::unique(level.begin(), level.end(), same), level.end());
        for (const CComPtr<RuxTask>& task : level) {
            if (task->Tree() == nullptr)
                continue;
            const RuxTaskProperties& dates = task->Properties();
            const DATE start = dates.startDate, end = dates.endDate;
            const bool summary = task->IsSummary();
            task->FollowSubtasks(false);
            RuxTask* parent = task->Parent();
            const bool moved = !summary || dates.startDate != start || dates.endDate != end;
            if (parent != nullptr && moved)
                levels[depth - 1].emplace_back(parent);
        }
    }
}

} // namespace rux::model
