#include "addins/taskscope/sheet/ResourceNameCounts.h"

#include "addins/skeleton/TaskResourceNames.h"
#include "addins/taskscope/sheet/RowTexts.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/tree/ShownTasks.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace rux::taskscope {

bool ResourceNameCounts::Collation::operator()(NameId first, NameId second) const
{
    return std::wcscoll(owner->NameOf(first).c_str(), owner->NameOf(second).c_str()) < 0;
}

ResourceNameCounts::NameId ResourceNameCounts::Intern(const wchar_t* name, std::size_t length)
{
    key_.assign(name, length);
    const auto [at, added] = ids_.try_emplace(key_, static_cast<NameId>(names_.size()));
    if (added)
        names_.push_back(&at->first);
    return at->second;
}

void ResourceNameCounts::ReadLeaf(ITask* task)
{
    read_.clear();
    // A name met again in the same reading is left out; each reading marks the names it met with its number.
    if (++readNumber_ == 0) {
        std::fill(metInRead_.begin(), metInRead_.end(), 0U);
        readNumber_ = 1;
    }
    addin::ForEachAssignedResourceName(task, [&](const CComBSTR& name) {
        const NameId id = Intern(name.m_str, name.m_str == nullptr ? 0 : name.Length());
        if (metInRead_.size() <= id)
            metInRead_.resize(names_.size(), 0U);
        if (metInRead_[id] == readNumber_)
            return;
        metInRead_[id] = readNumber_;
        read_.push_back(id);
    });
}

bool ResourceNameCounts::SameAsRead(const LeafSpan& kept) const
{
    const auto first = leafNames_.begin() + kept.first;
    return std::equal(first, first + kept.count, read_.begin(), read_.end());
}

void ResourceNameCounts::KeepRead(LONG id)
{
    bool added = false;
    LeafSpan& kept = leaves_.Get(id, &added);
    if (!added)
        leafNamesInUse_ -= kept.count;
    // Fewer or as many names go where the old ones were; more go after the others.
    if (added || read_.size() > kept.count) {
        kept.first = static_cast<std::uint32_t>(leafNames_.size());
        leafNames_.insert(leafNames_.end(), read_.begin(), read_.end());
    } else {
        std::copy(read_.begin(), read_.end(), leafNames_.begin() + kept.first);
    }
    kept.count = static_cast<std::uint32_t>(read_.size());
    leafNamesInUse_ += kept.count;
    if (leafNames_.size() > 2 * leafNamesInUse_ + 4096)
        CompactLeafNames();
}

void ResourceNameCounts::DropLeaf(LONG id)
{
    if (const LeafSpan* kept = leaves_.Find(id)) {
        leafNamesInUse_ -= kept->count;
        leaves_.Erase(id);
    }
}

void ResourceNameCounts::CompactLeafNames()
{
    std::vector<NameId> compact;
    compact.reserve(leafNamesInUse_);
    leaves_.ForEach([&](LONG, LeafSpan& kept) {
        const auto first = leafNames_.begin() + kept.first;
        kept.first = static_cast<std::uint32_t>(compact.size());
        compact.insert(compact.end(), first, first + kept.count);
    });
    leafNames_ = std::move(compact);
}

ResourceNameCounts::LeafSpan ResourceNameCounts::LeafNames(ITask* task)
{
    const LONG id = TaskIdOf(task);
    if (const LeafSpan* kept = leaves_.Find(id))
        return *kept;
    ReadLeaf(task);
    KeepRead(id);
    return *leaves_.Find(id);
}

// Counts the name by more or fewer leaves; true when the text listing the names may change.
bool ResourceNameCounts::Count(Counts& counts, NameId name, long by)
{
    auto& spellings = counts[name];
    auto at = std::find_if(spellings.begin(), spellings.end(), [&](const Spelling& kept) { return kept.name == name; });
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

void ResourceNameCounts::Gather(ITask* group, Counts& counts)
{
    ForEachShownSubtask(group, [&](ITask* subtask) {
        if (HasShownSubtasks(subtask)) {
            // A subgroup's counts add up into the group's: each leaf is read once however deep it lies.
            for (const auto& [key, spellings] : GroupOf(subtask).counts)
                for (const Spelling& spelling : spellings)
                    Count(counts, spelling.name, spelling.leaves);
            return;
        }
        const LeafSpan names = LeafNames(subtask);
        for (std::uint32_t at = names.first; at < names.first + names.count; ++at)
            Count(counts, leafNames_[at], 1);
    });
}

ResourceNameCounts::Group& ResourceNameCounts::GroupOf(ITask* group)
{
    const auto [at, added] = groups_.try_emplace(TaskIdOf(group), Collation{this});
    // Held by reference: the subgroups gathered meanwhile may rehash the table, which keeps its elements.
    Group& made = at->second;
    if (added)
        Gather(group, made.counts);
    return made;
}

void ResourceNameCounts::JoinRead()
{
    text_.clear();
    order_.assign(read_.begin(), read_.end());
    // Of names the collation deems one the first met stays, as the stable sort keeps their order.
    std::stable_sort(order_.begin(), order_.end(), Collation{this});
    order_.erase(std::unique(order_.begin(), order_.end(),
                             [&](NameId first, NameId second) {
                                 return std::wcscoll(NameOf(first).c_str(), NameOf(second).c_str()) == 0;
                             }),
                 order_.end());
    for (const NameId name : order_) {
        if (!text_.empty())
            text_ += L"; ";
        text_ += NameOf(name);
    }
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
            text_ += NameOf(spellings.front().name);
        }
        return &text_;
    }
    ReadLeaf(task);
    const LONG id = TaskIdOf(task);
    const LeafSpan* kept = leaves_.Find(id);
    if (kept == nullptr || !SameAsRead(*kept)) {
        // The groups above count the leaf's new names instead of its old ones; a group that never
        // counted the leaf is gathered again when asked.
        for (CComPtr<ITask> at = ParentTaskOf(task); at; at = ParentTaskOf(at)) {
            const auto group = groups_.find(TaskIdOf(at));
            if (group == groups_.end())
                continue;
            if (kept == nullptr) {
                groups_.erase(group);
                continue;
            }
            Counts& counts = group->second.counts;
            for (std::uint32_t name = kept->first; name < kept->first + kept->count; ++name)
                group->second.changed |= Count(counts, leafNames_[name], -1);
            for (const NameId name : read_)
                group->second.changed |= Count(counts, name, 1);
        }
        KeepRead(id);
    }
    JoinRead();
    return &text_;
}

void ResourceNameCounts::Clear()
{
    leaves_.Clear();
    leafNames_.clear();
    leafNamesInUse_ = 0;
    groups_.clear();
    names_.clear();
    ids_.clear();
    metInRead_.clear();
    readNumber_ = 0;
}

void ResourceNameCounts::ForgetTask(ITask* task)
{
    const LONG id = TaskIdOf(task);
    DropLeaf(id);
    groups_.erase(id);
}

void ResourceNameCounts::ForgetAbove(ITask* task)
{
    ForgetTask(task);
    for (CComPtr<ITask> at = ParentTaskOf(task); at; at = ParentTaskOf(at))
        ForgetTask(at);
}

} // namespace rux::taskscope
