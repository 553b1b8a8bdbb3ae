#pragma once
// The texts of a snapshot row that are made from more than one value: the
// duration in the task's unit, the resources of the task's visible leaves,
// and the predecessors by row number and link type ("2FS; 5SS").

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <utility>
#include <vector>

namespace rux::sheets {

// The duration in the unit ("%0.15g" with the user's decimal mark), a blank and the translated unit key:
// "sUnitHour", "sUnitDay", "sUnitWeek", "sUnitMonth", "sUnitYear"; another unit
// adds nothing after the blank.
std::wstring SnapshotDurationText(IDocumentData* document, double days, RuxDurationUnit unit);

// The resource names of a task joined by "; ", and how many there are; and
// whether the task shows visible subtasks, when that could be read.
struct ResourceNames {
    std::wstring text;
    std::size_t count = 0;
    bool group = false;
    bool readable = true;
};

class SnapshotRows;

// The resource names of every task of a subtree, in one walk: a task with
// visible subtasks lists those of each visible subtask in turn, repeats
// included; another its own. Entries are in tree order, the order the
// snapshot's rows take, so a summary's text is joined from its subtasks'
// texts instead of walking its subtree again.
class ResourceNameTexts {
public:
    // Adds the entries of the task and its visible subtasks, and appends each
    // of those tasks to rows in the same order; the task's index.
    std::size_t Collect(ITask* task, SnapshotRows& rows);
    std::size_t Count() const { return entries_.size(); }
    const ResourceNames& At(std::size_t index) const { return entries_[index]; }
    // The entry's text, handed over: each is read once.
    std::wstring Take(std::size_t index) { return std::move(entries_[index].text); }
    void Clear() { entries_.clear(); }

private:
    std::vector<ResourceNames> entries_;
};

// The rows of a snapshot: the task of each row (entry i is row i + 1) and,
// to find a task's row, the tasks in address order with their indexes, made
// once all rows are known (rows are appended first, then looked up).
class SnapshotRows {
public:
    void Append(ITask* task);
    void Clear();
    size_t Count() const { return tasks_.size(); }
    ITask* At(size_t index) const { return tasks_[index]; }
    // The index of the task (its first, should it be listed twice); -1 when it has no row.
    long IndexOf(ITask* task) const;

private:
    std::vector<CComPtr<ITask>> tasks_;
    mutable std::vector<std::pair<ITask*, long>> byAddress_;
};

// "2FS; 5SS": for each predecessor with a row, its row number and the
// translated link type; a "; " follows every predecessor but the last.
// False when a dependency cannot be read.
bool PredecessorText(IDocumentData* document, ITask* task, const SnapshotRows& rows, std::wstring& text);

} // namespace rux::sheets
