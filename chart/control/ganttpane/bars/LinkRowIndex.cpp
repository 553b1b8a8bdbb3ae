/*
 * Answers row-range queries over link spans with a sorted array and a tree of maxima laid over it.
 * Build sorts the spans by upper row and fills the tree. Meeting finds the spans starting inside
 * the range by binary search and leaves those starting above it to CollectAbove, which descends
 * the tree. Build has to run again when the spans change.
 */
#include "chart/control/ganttpane/bars/LinkRowIndex.h"

#include <algorithm>
#include <bit>

namespace rux::control {

void LinkRowIndex::Clear()
{
    byUpper_.clear();
    reach_.clear();
    leaves_ = 0;
}

void LinkRowIndex::Build(const std::vector<RowSpan>& spans)
{
    Clear();
    byUpper_.reserve(spans.size());
    for (std::size_t position = 0; position < spans.size(); ++position)
        byUpper_.push_back({static_cast<std::uint32_t>(spans[position].upper),
                            static_cast<std::uint32_t>(spans[position].lower), static_cast<std::uint32_t>(position)});
    const auto upperFirst = [](const Entry& a, const Entry& b) { return a.upper < b.upper; };
    // Links listed from their source rows down mostly come in order already.
    if (!std::is_sorted(byUpper_.begin(), byUpper_.end(), upperFirst))
        std::stable_sort(byUpper_.begin(), byUpper_.end(), upperFirst);
    if (byUpper_.empty())
        return;
    leaves_ = std::bit_ceil(byUpper_.size());
    // Node 1 is the root, node n has the children 2n and 2n + 1, and the leaves start at leaves_.
    // Three entries give four leaves, nodes 4 to 7, the last staying 0 as padding.
    reach_.assign(2 * leaves_, 0);
    for (std::size_t i = 0; i < byUpper_.size(); ++i)
        reach_[leaves_ + i] = byUpper_[i].lower;
    for (std::size_t node = leaves_ - 1; node >= 1; --node)
        reach_[node] = std::max(reach_[2 * node], reach_[2 * node + 1]);
}

std::vector<std::size_t> LinkRowIndex::Meeting(std::size_t first, std::size_t end) const
{
    std::vector<std::size_t> out;
    if (first >= end || byUpper_.empty())
        return out;
    const auto upperBelow = [](const Entry& entry, std::size_t row) { return entry.upper < row; };
    const auto from = std::lower_bound(byUpper_.begin(), byUpper_.end(), first, upperBelow);
    const auto to = std::lower_bound(from, byUpper_.end(), end, upperBelow);
    for (auto entry = from; entry != to; ++entry)
        out.push_back(entry->position);
    // Spans (0,3), (1,1), (2,5) asked for row 3 alone: none starts there, so `before` is 3 and the
    // tree yields positions 0 and 2.
    CollectAbove(1, 0, leaves_, static_cast<std::size_t>(from - byUpper_.begin()), first, out);
    std::sort(out.begin(), out.end());
    return out;
}

// The entries before the given one in upper-row order whose lower row reaches first.
void LinkRowIndex::CollectAbove(std::size_t node, std::size_t begin, std::size_t width, std::size_t before,
                                std::size_t first, std::vector<std::size_t>& out) const
{
    // The bound on begin keeps the walk off the padding leaves, which have no entry in byUpper_,
    // even when first is 0.
    if (begin >= before || reach_[node] < first)
        return;
    if (width == 1) {
        out.push_back(byUpper_[begin].position);
        return;
    }
    const std::size_t half = width / 2;
    CollectAbove(2 * node, begin, half, before, first, out);
    CollectAbove(2 * node + 1, begin + half, half, before, first, out);
}

} // namespace rux::control
