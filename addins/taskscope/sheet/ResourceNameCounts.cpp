#include "addins/taskscope/sheet/ResourceNameCounts.h"

#include "addins/taskscope/sheet/RowTexts.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/tree/ShownTasks.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace rux::taskscope {

namespace {

// Counts the name by more or fewer leaves; true when the text listing the names may change.
template <typename Counts>
bool Count(Counts& counts, const std::wstring& name, long by)
{
    auto& spellings = counts[name];
    auto at = std::find_if(spellings.begin(), spellings.end(), [&](const auto& kept) { return kept.name == name; });
    bool changed = spellings.size() > 1;
    if (at == spellings.end()) {
        at = spellings.insert(spellings.end(), {name, 0});
        changed = true;
    }
    at->leaves += by;
    if (at->leaves <= 0) {
        spellings.erase(at);
        changed = true;
    }
    if (spellings.empty())
        counts.erase(name);
    return changed;
}

} // namespace

bool ResourceNameCounts::Collation::operator()(const std::wstring& first, const std::wstring& second) const
{
    return std::wcscoll(first.c_str(), second.c_str()) < 0;
}

const std::vector<std::wstring>& ResourceNameCounts::LeafNames(ITask* task)
{
    const auto [at, added] = leaves_.try_emplace(TaskIdOf(task));
    if (added)
        at->second = ReadResourceNames(task);
    return at->second;
}

void ResourceNameCounts::Gather(ITask* group, Counts& counts)
{
    ForEachShownSubtask(group, [&](ITask* subtask) {
        if (HasShownSubtasks(subtask)) {
            Gather(subtask, counts);
            return;
        }
        for (const std::wstring& name : LeafNames(subtask))
            Count(counts, name, 1);
    });
}

ResourceNameCounts::Group& ResourceNameCounts::GroupOf(ITask* group)
{
    const auto [at, added] = groups_.try_emplace(TaskIdOf(group));
    if (added)
        Gather(group, at->second.counts);
    return at->second;
}

const std::wstring* ResourceNameCounts::ChangedText(ITask* task)
{
    if (HasShownSubtasks(task)) {
        Group& group = GroupOf(task);
        if (!group.changed)
            return nullptr;
        group.changed = false;
        text_.clear();
        for (const auto& [key, spellings] : group.counts) {
            // Names the collation deems one show as the first met in the tree: only a walk tells it.
            if (spellings.size() != 1) {
                text_.assign(std::wstring_view(FormatTaskResources(task)));
                return &text_;
            }
            if (!text_.empty())
                text_ += L"; ";
            text_ += spellings.front().name;
        }
        return &text_;
    }
    std::vector<std::wstring> names = ReadResourceNames(task);
    const auto kept = leaves_.find(TaskIdOf(task));
    if (kept == leaves_.end() || kept->second != names) {
        // The groups above count the leaf's new names instead of its old ones; a group that never
        // counted the leaf is gathered again when asked.
        const bool known = kept != leaves_.end();
        for (CComPtr<ITask> at = ParentTaskOf(task); at; at = ParentTaskOf(at)) {
            const auto group = groups_.find(TaskIdOf(at));
            if (group == groups_.end())
                continue;
            if (!known) {
                groups_.erase(group);
                continue;
            }
            for (const std::wstring& name : kept->second)
                group->second.changed |= Count(group->second.counts, name, -1);
            for (const std::wstring& name : names)
                group->second.changed |= Count(group->second.counts, name, 1);
        }
        leaves_[TaskIdOf(task)] = names;
    }
    // Copied into the kept buffer, not moved: a move would give the buffer's room away.
    text_.assign(std::wstring_view(JoinResourceNames(std::move(names))));
    return &text_;
}

void ResourceNameCounts::Clear()
{
    leaves_.clear();
    groups_.clear();
}

void ResourceNameCounts::ForgetTask(ITask* task)
{
    const LONG id = TaskIdOf(task);
    leaves_.erase(id);
    groups_.erase(id);
}

void ResourceNameCounts::ForgetAbove(ITask* task)
{
    ForgetTask(task);
    for (CComPtr<ITask> at = ParentTaskOf(task); at; at = ParentTaskOf(at))
        ForgetTask(at);
}

} // namespace rux::taskscope
