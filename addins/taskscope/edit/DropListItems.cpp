/*
 * Keeps the full list of names, an upper-case key for each, and the names matching the last
 * prefix. Filter rebuilds the keys when the full list has been handed out since, then searches by
 * halves if the list is in key order or walks it and sorts the matches if not.
 */
#include "addins/taskscope/edit/DropListItems.h"

#include <algorithm>
#include <cwctype>

namespace rux::taskscope {

std::wstring UpperText(const std::wstring& text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper;
}

void SortItems(std::vector<std::wstring>& items)
{
    std::vector<std::pair<std::wstring, std::wstring>> keyed;
    keyed.reserve(items.size());
    for (std::wstring& item : items)
        keyed.emplace_back(UpperText(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
    for (std::size_t at = 0; at < keyed.size(); ++at)
        items[at] = std::move(keyed[at].second);
}

// Handing out the list marks the keys stale. Changes made through a reference kept past the next
// Filter go unnoticed, so fetch it anew before each change.
std::vector<std::wstring>& DropListItems::AllItems()
{
    keysStale_ = true;
    return all_;
}

void DropListItems::IndexAll()
{
    keys_.clear();
    keys_.reserve(all_.size());
    for (const std::wstring& item : all_)
        keys_.push_back(UpperText(item));
    sorted_ = std::is_sorted(keys_.begin(), keys_.end());
    keysStale_ = false;
}

void DropListItems::Filter(long start, const std::wstring& upperPrefix)
{
    if (keysStale_)
        IndexAll();
    shown_.clear();
    const std::size_t first = static_cast<std::size_t>(std::max(0L, start + 1));
    const auto matches = [&](std::size_t at) { return keys_[at].compare(0, upperPrefix.size(), upperPrefix) == 0; };
    if (!sorted_) {
        for (std::size_t at = first; at < all_.size(); ++at)
            if (matches(at))
                shown_.push_back(all_[at]);
        SortItems(shown_);
        return;
    }
    // In key order the matches are one run, starting where the prefix would go.
    auto at = static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), upperPrefix) - keys_.begin());
    for (at = std::max(at, first); at < all_.size() && matches(at); ++at)
        shown_.push_back(all_[at]);
}

} // namespace rux::taskscope
