#pragma once
// A task's predecessor or successor list: links sorted ascending by the ID of
// the task at the other end, found by bisection. Embedded in its task, whose
// reference count it shares; it holds one reference to each link record.

#include "chart/model/dependencies/LinkList.h"
#include "chart/model/dependencies/RuxTaskDependency.h"

namespace rux::model {

class RuxTaskDependencies : public ComEmbeddedObject<DispatchImpl<ITaskDependencies>> {
public:
    // owner is the identity of the task that embeds the list as its predecessors or its successors.
    explicit RuxTaskDependencies(IUnknown* owner) noexcept;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, ITaskDependency** dependency) override;
    HRESULT ItemByTaskID(LONG taskId, ITaskDependency** dependency) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT DeleteAll() override;

    LONG Count() const noexcept { return static_cast<LONG>(links_.size()); }
    // The pair-task ID and the record at a position.
    LONG PairIdAt(LONG index) const noexcept { return links_[static_cast<std::size_t>(index)].first; }
    RuxTaskDependency* At(LONG index) const noexcept { return links_[static_cast<std::size_t>(index)].second; }
    // The record stored under the pair-task ID, or null.
    RuxTaskDependency* FindLink(LONG pairId) const noexcept;

    // Creates a link from source to dependent in both tasks' lists; null when it exists already.
    static CComPtr<RuxTaskDependency> CreateLinkRecord(RuxTask& source, RuxTask& dependent);
    // Takes the link out of both lists and empties its task pointers; S_FALSE when a list lacks it.
    static HRESULT RemoveLink(RuxTask& source, RuxTask& dependent);

    // Takes every link of the list out of both its lists, without undo or notification,
    // and empties the records' task pointers: the owner task is leaving.
    void DropAll() noexcept;

private:
    using Entry = LinkList::Entry;

    const Entry* LowerBound(LONG pairId) const noexcept;
    void Insert(LONG pairId, RuxTaskDependency* record);
    bool Erase(LONG pairId) noexcept;
    ITaskDependency* ViewOf(RuxTaskDependency* record) const noexcept;
    // Whether the list is its task's predecessors, told by where it sits in the task: a flag
    // would cost a task room that most tasks need for nothing else.
    bool IsPredecessorList() const noexcept;

    LinkList links_;
};

} // namespace rux::model
