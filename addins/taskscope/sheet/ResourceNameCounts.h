#pragma once
// The Resources texts of the rows. Each leaf's names are kept as last read and each group's as
// counts over its shown leaves, in the order its text lists them: a leaf's change moves the counts
// of the groups above it, and a group's text is read off its counts instead of being collected
// over its whole subtree; a group's counts are gathered from its subgroups'. Every name is kept
// once, by a number the leaves and the counts refer to: a large document's leaves mostly share a
// few names, and a copy of the name per leaf would cost many times the numbers.

#include "addins/taskscope/rows/TaskIdTable.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace rux::taskscope {

class ResourceNameCounts {
public:
    ResourceNameCounts() = default;
    // The counts order their names through this object's list of names.
    ResourceNameCounts(const ResourceNameCounts&) = delete;
    ResourceNameCounts& operator=(const ResourceNameCounts&) = delete;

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
    using NameId = std::uint32_t;
    // The locale's order of the names the numbers stand for.
    struct Collation {
        const ResourceNameCounts* owner = nullptr;
        bool operator()(NameId first, NameId second) const;
    };
    // The names the collation deems one, each with the number of leaves that name it.
    struct Spelling {
        NameId name = 0;
        long leaves = 0;
    };
    using Counts = std::map<NameId, std::vector<Spelling>, Collation>;
    struct Group {
        explicit Group(Collation collation) : counts(collation) {}
        Counts counts;
        // A name came or went, or names the collation deems one were counted, since the text was taken.
        bool changed = true;
    };
    // A leaf's names: count numbers from first on in leafNames_.
    struct LeafSpan {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    const std::wstring& NameOf(NameId id) const { return *names_[id]; }
    NameId Intern(const wchar_t* name, std::size_t length);
    // The leaf's names into read_, each once, in the order met.
    void ReadLeaf(ITask* task);
    bool SameAsRead(const LeafSpan& kept) const;
    // Keeps read_ as the leaf's names.
    void KeepRead(LONG id);
    void DropLeaf(LONG id);
    // Writes the kept names anew, without the room left by names that changed or went.
    void CompactLeafNames();
    LeafSpan LeafNames(ITask* task);
    Group& GroupOf(ITask* group);
    void Gather(ITask* group, Counts& counts);
    bool Count(Counts& counts, NameId name, long by);
    // The names sorted by the collation, those it deems one shown once as the first met, into text_.
    void JoinRead();

    // The names by text, and each name by its number.
    std::unordered_map<std::wstring, NameId> ids_;
    std::vector<const std::wstring*> names_;
    // The leaves' names one after the other; leafNamesInUse_ of them belong to a kept leaf.
    std::vector<NameId> leafNames_;
    std::size_t leafNamesInUse_ = 0;
    TaskIdTable<LeafSpan> leaves_;
    std::unordered_map<LONG, Group> groups_;
    // The room a leaf's reading and its text use, kept from one to the next.
    std::vector<NameId> read_;
    std::vector<NameId> order_;
    std::vector<unsigned> metInRead_;
    unsigned readNumber_ = 0;
    std::wstring key_;
    std::wstring text_;
};

} // namespace rux::taskscope
