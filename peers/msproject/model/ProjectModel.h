#pragma once
// One project of our project program: its tasks in row order with their
// outline levels, the links between them and the resources named on them.
// Rows count from 1; a task keeps its unique ID while rows move. The outline
// follows the usual rules: a new task takes the level of the task above it, a
// task goes at most one level below the task above it, and indenting or
// outdenting a task takes its subtasks along.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rux::msproject {

struct ProjectTask {
    long uid = 0;
    std::wstring name;
    double startDay = 0;  // OLE date of the first day, at midnight
    double finishDay = 0; // OLE date of the last day, at midnight
    double start = 0;     // OLE date at which work starts
    double durationMinutes = 0;
    short constraintType = 0;
    long percentComplete = 0;
    long priority = 0;
    std::wstring resourceNames; // joined by ';'
    int level = 1;
};

// Link types as the program numbers them.
enum class LinkType : long { FinishToFinish = 0, FinishToStart = 1, StartToFinish = 2, StartToStart = 3 };

struct ProjectLink {
    long predecessorUid = 0;
    long successorUid = 0;
    LinkType type = LinkType::FinishToStart;
    double lagMinutes = 0;
};

class ProjectModel {
public:
    explicit ProjectModel(std::wstring name);

    const std::wstring& Name() const { return name_; }
    long Count() const { return static_cast<long>(tasks_.size()); }

    // Adds a task in row `before` (1 to Count() + 1) at the level of the task
    // above it; the row, or 0 when `before` is out of range.
    long AddTask(std::wstring name, long before);
    // The task in the row, null out of range.
    ProjectTask* TaskAt(long row);
    const ProjectTask* TaskAt(long row) const;
    // The row of the task with the unique ID, 0 when there is none.
    long RowOf(long uid) const;

    // Move the task and its subtasks one level down or up; false with the reason when the outline forbids it.
    bool Indent(long row, std::wstring& why);
    bool Outdent(long row, std::wstring& why);

    // Links row `from` before row `to`; false with the reason for rows out of
    // range, a task linked to itself or a link already there.
    bool Link(long from, long to, LinkType type, double lagMinutes, std::wstring& why);
    bool Unlink(long from, long to, std::wstring& why);
    const std::vector<ProjectLink>& Links() const { return links_; }
    // The rows of the task's predecessors, as "2;5".
    std::wstring PredecessorRows(long row) const;

    // Every row's outline number ("1", "1.2", "1.2.1"), in row order.
    std::vector<std::wstring> OutlineNumbers() const;
    // The distinct resource names on the tasks, in the order first named.
    std::vector<std::wstring> ResourceNames() const;

    // Called after every change (NotifyChanged after a field of a task was set), for the window.
    void NotifyChanged() const { Changed(); }
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    // The row after the task's last subtask.
    std::size_t SubtreeEnd(std::size_t index) const;
    void Changed() const;

    std::wstring name_;
    std::vector<ProjectTask> tasks_;
    std::vector<ProjectLink> links_;
    std::unordered_set<std::uint64_t> linked_; // predecessor and successor unique IDs of every link
    long nextUid_ = 1;
    // Unique ID -> index in tasks_; rebuilt after an insertion before the last row.
    mutable std::unordered_map<long, std::size_t> indexOfUid_;
    mutable bool indexStale_ = false;
    std::function<void()> changed_;
};

// Splits "A;B" into its names, leaving out empty ones.
std::vector<std::wstring> SplitResourceNames(const std::wstring& joined);

} // namespace rux::msproject
