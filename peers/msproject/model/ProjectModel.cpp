/*
 * Keeps a project's tasks in one vector whose order is the row order, and reads the outline from
 * the levels alone: a task's subtasks are the deeper rows directly after it. Links refer to unique
 * IDs, so insertions leave them untouched, and RowOf turns the IDs back into rows when
 * predecessors are listed. Edits check their arguments first, and a refused one leaves the model
 * as it was. A successful one notifies the listener as its last step, when the tasks, links and
 * lookup tables agree again.
 */
#include "peers/msproject/model/ProjectModel.h"

#include <algorithm>

namespace rux::msproject {

namespace {

// Packs the predecessor into the high half and the successor into the low half, so direction
// counts: 2 to 5 gives 0x0000000200000005, 5 to 2 another key. Going through uint32 first keeps a
// negative ID from spreading its sign bits over the other half. Keys are distinct as long as the
// IDs fit 32 bits.
std::uint64_t LinkKey(long predecessorUid, long successorUid)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(predecessorUid)) << 32) |
           static_cast<std::uint32_t>(successorUid);
}

} // namespace

ProjectModel::ProjectModel(std::wstring name) : name_(std::move(name)) {}

long ProjectModel::AddTask(std::wstring name, long before)
{
    if (before < 1 || before > Count() + 1)
        return 0;
    const auto index = static_cast<std::size_t>(before - 1);
    ProjectTask task;
    task.uid = nextUid_++;
    task.name = std::move(name);
    // Inserting in front of subtasks makes them the new task's own: with levels 1, 2, 2, a task
    // added in row 2 gets level 1, and the two level 2 rows now follow beneath it.
    task.level = index == 0 ? 1 : tasks_[index - 1].level;
    tasks_.insert(tasks_.begin() + static_cast<std::ptrdiff_t>(index), std::move(task));
    // Appending moves no other row, so one entry keeps a current index complete. An insertion
    // further up shifts every later row and leaves the rebuild to RowOf.
    if (index + 1 == tasks_.size() && !indexStale_)
        indexOfUid_[tasks_.back().uid] = index;
    else
        indexStale_ = true;
    Changed();
    return before;
}

// The pointer is good only until the next AddTask, which may move the vector's elements.
ProjectTask* ProjectModel::TaskAt(long row)
{
    return row >= 1 && row <= Count() ? &tasks_[static_cast<std::size_t>(row - 1)] : nullptr;
}

const ProjectTask* ProjectModel::TaskAt(long row) const
{
    return row >= 1 && row <= Count() ? &tasks_[static_cast<std::size_t>(row - 1)] : nullptr;
}

long ProjectModel::RowOf(long uid) const
{
    // Rebuilt on demand, so a run of insertions costs one rebuild at the next lookup.
    if (indexStale_) {
        indexOfUid_.clear();
        for (std::size_t i = 0; i < tasks_.size(); ++i)
            indexOfUid_[tasks_[i].uid] = i;
        indexStale_ = false;
    }
    const auto found = indexOfUid_.find(uid);
    return found == indexOfUid_.end() ? 0 : static_cast<long>(found->second) + 1;
}

std::size_t ProjectModel::SubtreeEnd(std::size_t index) const
{
    // With levels 1, 2, 3, 2, 1 and index 1, the scan passes the 3 and stops at the next 2, giving
    // 3. A task without subtasks gives index + 1.
    std::size_t end = index + 1;
    while (end < tasks_.size() && tasks_[end].level > tasks_[index].level)
        ++end;
    return end;
}

bool ProjectModel::Indent(long row, std::wstring& why)
{
    if (TaskAt(row) == nullptr) {
        why = L"There is no task in row " + std::to_wstring(row) + L".";
        return false;
    }
    const auto index = static_cast<std::size_t>(row - 1);
    // Equal to the level above may still go down one; already deeper may not. The first row has
    // nothing above it and is always refused.
    if (index == 0 || tasks_[index].level > tasks_[index - 1].level) {
        why = L"The task in row " + std::to_wstring(row) + L" cannot go more than one level below the task above it.";
        return false;
    }
    // Found before any level changes: once the task itself is raised, its direct subtasks would no
    // longer be deeper and would be left behind.
    const std::size_t end = SubtreeEnd(index);
    for (std::size_t i = index; i < end; ++i)
        ++tasks_[i].level;
    Changed();
    return true;
}

bool ProjectModel::Outdent(long row, std::wstring& why)
{
    if (TaskAt(row) == nullptr) {
        why = L"There is no task in row " + std::to_wstring(row) + L".";
        return false;
    }
    const auto index = static_cast<std::size_t>(row - 1);
    if (tasks_[index].level <= 1) {
        why = L"The task in row " + std::to_wstring(row) + L" is already at the top level.";
        return false;
    }
    // Later siblings keep their level and so become subtasks: outdenting row 2 of levels 1, 2, 2
    // gives 1, 1, 2, with row 3 now under row 2.
    const std::size_t end = SubtreeEnd(index);
    for (std::size_t i = index; i < end; ++i)
        --tasks_[i].level;
    Changed();
    return true;
}

bool ProjectModel::Link(long from, long to, LinkType type, double lagMinutes, std::wstring& why)
{
    const ProjectTask* predecessor = TaskAt(from);
    const ProjectTask* successor = TaskAt(to);
    if (predecessor == nullptr || successor == nullptr) {
        why = L"There is no task in row " + std::to_wstring(predecessor == nullptr ? from : to) + L".";
        return false;
    }
    if (from == to) {
        why = L"A task cannot be linked to itself.";
        return false;
    }
    const long p = predecessor->uid;
    const long s = successor->uid;
    // Tests and records the pair in one step, after the other checks so that a refused link leaves
    // no key. The type plays no part: two tasks have at most one link in each direction.
    if (!linked_.insert(LinkKey(p, s)).second) {
        why = L"The tasks in rows " + std::to_wstring(from) + L" and " + std::to_wstring(to) + L" are already linked.";
        return false;
    }
    links_.push_back({p, s, type, lagMinutes});
    Changed();
    return true;
}

bool ProjectModel::Unlink(long from, long to, std::wstring& why)
{
    const ProjectTask* predecessor = TaskAt(from);
    const ProjectTask* successor = TaskAt(to);
    const auto found = predecessor == nullptr || successor == nullptr
                           ? links_.end()
                           : std::find_if(links_.begin(), links_.end(), [&](const ProjectLink& l) {
                                 return l.predecessorUid == predecessor->uid && l.successorUid == successor->uid;
                             });
    if (found == links_.end()) {
        why = L"The tasks in rows " + std::to_wstring(from) + L" and " + std::to_wstring(to) + L" are not linked.";
        return false;
    }
    // Must come before the erase from links_, which invalidates found. A key left behind would
    // make Link refuse this pair from then on.
    linked_.erase(LinkKey(found->predecessorUid, found->successorUid));
    links_.erase(found);
    Changed();
    return true;
}

std::wstring ProjectModel::PredecessorRows(long row) const
{
    const ProjectTask* task = TaskAt(row);
    std::wstring rows;
    if (task == nullptr)
        return rows;
    // Follows the order in which the links were made, not the row order: linking row 5 first and
    // then row 2 gives "5;2".
    for (const ProjectLink& link : links_) {
        if (link.successorUid != task->uid)
            continue;
        if (!rows.empty())
            rows += L';';
        rows += std::to_wstring(RowOf(link.predecessorUid));
    }
    return rows;
}

std::vector<std::wstring> ProjectModel::OutlineNumbers() const
{
    std::vector<std::wstring> numbers;
    numbers.reserve(tasks_.size());
    std::vector<long> counters; // counters[k]: the number at level k + 1
    for (const ProjectTask& task : tasks_) {
        // Callers can set level through TaskAt; a value below 1 would wrap in the index computed
        // below.
        const auto level = static_cast<std::size_t>(std::max(task.level, 1));
        // Shrinking drops the deeper counters, so numbering restarts under each new parent: levels
        // 1, 2, 2, 1, 2 give 1, 1.1, 1.2, 2, 2.1.
        counters.resize(level, 0);
        ++counters[level - 1];
        std::wstring number;
        for (std::size_t k = 0; k < level; ++k) {
            if (k > 0)
                number += L'.';
            // A level skipped above (not made by the outline rules) counts as its first item.
            number += std::to_wstring(std::max(counters[k], 1L));
        }
        numbers.push_back(std::move(number));
    }
    return numbers;
}

std::vector<std::wstring> ProjectModel::ResourceNames() const
{
    std::vector<std::wstring> names;
    std::unordered_map<std::wstring, bool> seen;
    for (const ProjectTask& task : tasks_)
        for (std::wstring& name : SplitResourceNames(task.resourceNames))
            if (seen.emplace(name, true).second)
                names.push_back(std::move(name));
    return names;
}

void ProjectModel::Changed() const
{
    // Runs the listener inside the edit, before the caller has its result; without a listener
    // nothing happens.
    if (changed_)
        changed_();
}

std::vector<std::wstring> SplitResourceNames(const std::wstring& joined)
{
    std::vector<std::wstring> names;
    std::size_t from = 0;
    // After the last piece from becomes size + 1, which ends the loop. "A;;B" gives A and B, the
    // empty piece being skipped; spaces are kept, so "A; B" gives "A" and " B".
    while (from <= joined.size()) {
        std::size_t to = joined.find(L';', from);
        if (to == std::wstring::npos)
            to = joined.size();
        if (to > from)
            names.push_back(joined.substr(from, to - from));
        from = to + 1;
    }
    return names;
}

} // namespace rux::msproject
