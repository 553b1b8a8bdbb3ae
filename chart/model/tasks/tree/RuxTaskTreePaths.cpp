// The dependency-path search of the task tree and the links a move breaks.

#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/tasks/tree/TaskLinkWalk.h"
#include "chart/model/tasks/tree/TaskWalk.h"

#include <algorithm>

namespace rux::model {

namespace {

bool IsFinishLink(RuxDependencyType type)
{
    return type == dtStartToFinish || type == dtFinishToFinish;
}

void AddOnce(std::vector<RuxTaskTree::LinkKey>& links, RuxTaskTree::LinkKey link)
{
    if (std::find(links.begin(), links.end(), link) == links.end())
        links.push_back(link);
}

// Whether links lead from one set of leaf tasks to another, searched from both
// ends at once: forward along successor links from the first set, backward
// along predecessor links from the second, one task of each side in turn. The
// path exists when the two sides meet; when either side runs out, it does not.
// So the search costs about twice what the smaller side can reach: a new link
// near the start of a long chain looks only at the few tasks before it.
// The lists are the tree's, reused by every search (a read links every pair of
// tasks the file names, each link after such a search).
class MeetingSearch {
public:
    MeetingSearch(RuxTaskTree& tree, const std::vector<RuxTaskTree::LinkKey>& ignored,
                  std::vector<RuxTask*>& forwardTasks, std::vector<RuxTask*>& backwardTasks,
                  std::vector<RuxTask*>& marked)
        : tree_(tree), ignored_(ignored), forward_{1, true, forwardTasks}, backward_{2, false, backwardTasks},
          marked_(marked)
    {
        forwardTasks.clear();
        backwardTasks.clear();
        marked.clear();
    }
    ~MeetingSearch()
    {
        for (RuxTask* task : marked_)
            task->visitMark = 0;
        marked_.clear();
    }
    MeetingSearch(const MeetingSearch&) = delete;
    MeetingSearch& operator=(const MeetingSearch&) = delete;

    bool Run(RuxTask& from, RuxTask& to)
    {
        bool met = false;
        ForEachLeaf(from, [&](RuxTask& leaf) { met = Reach(leaf, forward_) || met; });
        ForEachLeaf(to, [&](RuxTask& leaf) { met = Reach(leaf, backward_) || met; });
        while (!met && forward_.next < forward_.tasks.size() && backward_.next < backward_.tasks.size())
            met = Step(forward_) || Step(backward_);
        return met;
    }

private:
    struct Side {
        BYTE mark;
        bool forward;
        std::vector<RuxTask*>& tasks; // reached, in order; those from next on still to step from
        std::size_t next = 0;
    };

    // Marks a leaf reached by the side; true when the other side reached it already.
    bool Reach(RuxTask& leaf, Side& side)
    {
        if ((leaf.visitMark & side.mark) != 0)
            return false;
        if (leaf.visitMark == 0)
            marked_.push_back(&leaf);
        leaf.visitMark |= side.mark;
        side.tasks.push_back(&leaf);
        return leaf.visitMark == (forward_.mark | backward_.mark);
    }

    // The leaves linked to the side's next task, through its own links and those of its ancestors.
    bool Step(Side& side)
    {
        RuxTask& task = *side.tasks[side.next++];
        bool met = false;
        for (RuxTask* holder = &task; holder != nullptr && !met; holder = holder->Parent()) {
            RuxTaskDependencies& links = side.forward ? holder->Successors() : holder->Predecessors();
            for (LONG i = 0; i < links.Count() && !met; ++i) {
                const LONG pairId = links.PairIdAt(i);
                const RuxTaskTree::LinkKey key = side.forward ? RuxTaskTree::LinkKey{holder->Id(), pairId}
                                                              : RuxTaskTree::LinkKey{pairId, holder->Id()};
                if (std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end())
                    continue;
                if (RuxTask* pair = tree_.FindTask(pairId))
                    ForEachLeaf(*pair, [&](RuxTask& leaf) { met = Reach(leaf, side) || met; });
            }
        }
        return met;
    }

    RuxTaskTree& tree_;
    const std::vector<RuxTaskTree::LinkKey>& ignored_;
    Side forward_;
    Side backward_;
    std::vector<RuxTask*>& marked_;
};

} // namespace

// Depth-first search for a cycle over links with the visit marks: 1 marks
// the tasks on the path being explored, 2 the tasks fully explored without
// reaching it. A fully explored task cannot reach a task that
// joins the path later, so it is never searched again and the search stays
// linear in the links. The walk keeps its own stack, so long chains of links
// do not exhaust the thread's stack; the stack and the lists live in the
// tree's buffers, reused by every search.
class RuxTaskTree::PathSearch {
public:
    // Outside a search every mark is 0; only the tasks a search marks are cleared after it,
    // so a search costs what it visits, not the size of the project.
    PathSearch(RuxTaskTree& tree, const std::vector<LinkKey>& ignored)
        : tree_(tree), ignored_(ignored), buffers_(tree.pathBuffers_)
    {
        buffers_.marked.clear();
        buffers_.leaves.clear();
        buffers_.next.clear();
        buffers_.frames.clear();
    }
    ~PathSearch()
    {
        for (RuxTask* task : buffers_.marked)
            task->visitMark = 0;
        buffers_.marked.clear();
    }
    PathSearch(const PathSearch&) = delete;
    PathSearch& operator=(const PathSearch&) = delete;

    // A summary task is searched through its leaves, in list order.
    bool Search(RuxTask& task)
    {
        std::vector<RuxTask*>& leaves = buffers_.leaves;
        AppendLeaves(task, leaves);
        for (RuxTask* leaf : leaves)
            if (SearchLeaf(*leaf))
                return true;
        return false;
    }

private:
    static constexpr BYTE Explored = 2;
    using Frame = PathSearchBuffers::Frame;

    static void AppendLeaves(RuxTask& task, std::vector<RuxTask*>& leaves)
    {
        ForEachLeaf(task, [&](RuxTask& leaf) { leaves.push_back(&leaf); });
    }

    bool Ignored(LONG sourceId, LONG dependentId) const
    {
        return std::find(ignored_.begin(), ignored_.end(), LinkKey{sourceId, dependentId}) != ignored_.end();
    }

    // Appends to next the leaves reached by the successor links of the task and of each of its ancestors.
    void AppendSuccessors(RuxTask& task)
    {
        for (RuxTask* holder = &task; holder != nullptr; holder = holder->Parent()) {
            RuxTaskDependencies& links = holder->Successors();
            for (LONG i = 0; i < links.Count(); ++i) {
                const LONG dependentId = links.PairIdAt(i);
                if (Ignored(holder->Id(), dependentId))
                    continue;
                if (RuxTask* dependent = tree_.FindTask(dependentId))
                    AppendLeaves(*dependent, buffers_.next);
            }
        }
    }

    // A frame's successors follow those of the frame below it in next.
    void Push(RuxTask& task)
    {
        Mark(task, 1);
        const std::size_t begin = buffers_.next.size();
        AppendSuccessors(task);
        buffers_.frames.push_back({&task, begin, buffers_.next.size()});
    }

    bool SearchLeaf(RuxTask& start)
    {
        if (start.visitMark == 1)
            return true;
        if (start.visitMark == Explored)
            return false;
        std::vector<Frame>& stack = buffers_.frames;
        std::vector<RuxTask*>& next = buffers_.next;
        Push(start);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.position == frame.end) {
                frame.task->visitMark = Explored;
                stack.pop_back();
                next.resize(stack.empty() ? 0 : stack.back().end);
                continue;
            }
            RuxTask* task = next[frame.position++];
            if (task->visitMark == 1)
                return true;
            if (task->visitMark == Explored)
                continue;
            Push(*task);
        }
        return false;
    }

    void Mark(RuxTask& task, BYTE mark)
    {
        if (task.visitMark == 0)
            buffers_.marked.push_back(&task);
        task.visitMark = mark;
    }

    RuxTaskTree& tree_;
    const std::vector<LinkKey>& ignored_;
    PathSearchBuffers& buffers_;
};

// From a task to itself the question is whether a cycle runs through its leaves.
bool RuxTaskTree::PathExists(RuxTask* from, RuxTask* to, const std::vector<LinkKey>& ignoredLinks)
{
    if (from != to)
        return MeetingSearch(*this, ignoredLinks, pathBuffers_.leaves, pathBuffers_.next, pathBuffers_.marked)
            .Run(*from, *to);
    PathSearch search(*this, ignoredLinks);
    return search.Search(*from);
}

HRESULT RuxTaskTree::TaskPathExists(LONG sourceTaskId, LONG dependentTaskId, VARIANT_BOOL* exists)
{
    if (exists == nullptr)
        return E_POINTER;
    RuxTask* source = FindTask(sourceTaskId);
    RuxTask* dependent = FindTask(dependentTaskId);
    if (source == nullptr || dependent == nullptr)
        return E_INVALIDARG;
    try {
        *exists = PathExists(source, dependent, {}) ? VARIANT_TRUE : VARIANT_FALSE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}

std::vector<RuxTaskTree::LinkKey> RuxTaskTree::CollectLinksToBreak(const RuxTasks& destination, RuxTask& task)
{
    std::vector<LinkKey> links;
    RuxTask* owner = destination.OwnerTask();
    if (owner == nullptr)
        return links;
    if (owner->Subtasks().Count() == 0)
        ForEachLink(*owner, false, [&](LONG sourceId, RuxDependencyType type) {
            if (IsFinishLink(type))
                AddOnce(links, {sourceId, owner->Id()});
        });
    std::vector<LONG> newAncestors;
    for (RuxTask* ancestor = owner; ancestor != nullptr; ancestor = ancestor->Parent())
        newAncestors.push_back(ancestor->Id());
    auto isNewAncestor = [&](LONG id) {
        return std::find(newAncestors.begin(), newAncestors.end(), id) != newAncestors.end();
    };

    std::vector<RuxTask*> subtree{&task};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        RuxTask& member = *subtree[i];
        ForEachLink(member, false, [&](LONG sourceId, RuxDependencyType) {
            if (isNewAncestor(sourceId))
                AddOnce(links, {sourceId, member.Id()});
        });
        ForEachLink(member, true, [&](LONG dependentId, RuxDependencyType) {
            if (isNewAncestor(dependentId))
                AddOnce(links, {member.Id(), dependentId});
        });
        for (LONG s = 0; s < member.Subtasks().Count(); ++s)
            subtree.push_back(member.Subtasks().At(s));
    }
    return links;
}

} // namespace rux::model
