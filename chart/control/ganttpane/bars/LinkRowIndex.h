#pragma once
// Finds the links whose rows meet a run of rows without going through every
// link: the links sorted by their upper row, and over that order a tree of
// the lowest row each part reaches. A link meets rows first .. end - 1 when
// its upper row lies among them, or above them while its lower row reaches
// the first; the tree is entered only where some link reaches that far, so a
// page or a screen of rows costs in proportion to its links, not the plan's.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rux::control {

struct RowSpan {
    std::size_t upper = 0; // the two ends' rows, upper <= lower
    std::size_t lower = 0;
};

class LinkRowIndex {
public:
    void Build(const std::vector<RowSpan>& spans);
    void Clear();
    // The positions in the built list of the spans that meet rows first .. end - 1, ascending.
    std::vector<std::size_t> Meeting(std::size_t first, std::size_t end) const;

private:
    // Rows and positions count a plan's tasks, which fit 32 bits: the index of
    // a large plan's links is built at its first paint, and half the size is
    // half the fresh memory touched.
    struct Entry {
        std::uint32_t upper;
        std::uint32_t lower;
        std::uint32_t position;
    };
    void CollectAbove(std::size_t node, std::size_t begin, std::size_t width, std::size_t before, std::size_t first,
                      std::vector<std::size_t>& out) const;

    std::vector<Entry> byUpper_;
    std::size_t leaves_ = 0;           // a power of two at least the entries' count
    std::vector<std::uint32_t> reach_; // per tree node: the lowest row a span under it reaches
};

} // namespace rux::control
