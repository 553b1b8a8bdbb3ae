#pragma once
// The Resources texts of the rows. Each leaf's names are kept as last read and each group's as
// counts over its shown leaves, in the order its text lists them: a leaf's change moves the counts
// of the groups above it, and a group's text is read off its counts instead of being collected
// over its whole subtree.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace rux::taskscope {

class ResourceNameCounts {
public:
    // The text of the task's Resources cell; null for a group whose text is the same as when it was
    // last taken. A leaf's names are read again and the counts of the groups above follow them; a
    // group's counts are gathered the first time they are asked for. The text stays valid until the
    // next call: it is written into one kept buffer, as a top group's text can run to hundreds of
    // kilobytes and a fresh one per change would be fresh memory to fault in each time.
    const std::wstring* ChangedText(ITask* task);
    // Everything kept: the rows were emptied or a resource was renamed.
    void Clear();
    // What is kept for a task whose row went.
    void ForgetTask(ITask* task);
    // The counts of the groups above a task that came, went or changed parent; the task's own
    // names too, as it may have turned from a leaf into a group or back.
    void ForgetAbove(ITask* task);

private:
    struct Collation {
        bool operator()(const std::wstring& first, const std::wstring& second) const;
    };
    // The names the collation deems one, each with the number of leaves that name it.
    struct Spelling {
        std::wstring name;
        long leaves = 0;
    };
    using Counts = std::map<std::wstring, std::vector<Spelling>, Collation>;
    struct Group {
        Counts counts;
        // A name came or went, or names the collation deems one were counted, since the text was taken.
        bool changed = true;
    };

    const std::vector<std::wstring>& LeafNames(ITask* task);
    Group& GroupOf(ITask* group);
    void Gather(ITask* group, Counts& counts);

    std::unordered_map<LONG, std::vector<std::wstring>> leaves_;
    std::unordered_map<LONG, Group> groups_;
    std::wstring text_;
};

} // namespace rux::taskscope
