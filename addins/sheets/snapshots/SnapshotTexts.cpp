/*
 * Turns tasks into the joined texts of a snapshot's rows. One recursive walk in Collect appends
 * every shown task to the rows and its resource names to the entries, in step. Only after that
 * walk can predecessors be written, since a link may point to a task further down whose row number
 * is not known earlier. Link types and units that have no key add nothing to a text.
 */
#include "addins/sheets/snapshots/SnapshotTexts.h"

#include "addins/skeleton/HostCommands.h"
#include "addins/skeleton/TaskDurations.h"
#include "addins/skeleton/TaskResourceNames.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <algorithm>
#include <functional>

using rux::addin::ConvertDuration;
using rux::addin::TranslateKey;

namespace rux::sheets {

namespace {

std::wstring Text(const CComBSTR& text)
{
    // A null BSTR stands for an empty string, and std::wstring must not be built from a null
    // pointer.
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

const wchar_t* UnitKey(RuxDurationUnit unit)
{
    switch (unit) {
    case duHour: return L"sUnitHour";
    case duDay: return L"sUnitDay";
    case duWeek: return L"sUnitWeek";
    case duMonth: return L"sUnitMonth";
    case duYear: return L"sUnitYear";
    }
    return nullptr;
}

const wchar_t* TypeKey(RuxDependencyType type)
{
    switch (type) {
    case dtStartToStart: return L"SS";
    case dtStartToFinish: return L"SF";
    case dtFinishToStart: return L"FS";
    case dtFinishToFinish: return L"FF";
    }
    return nullptr;
}

// A task whose flag cannot be read counts as not filtered, so it keeps its row.
bool IsFiltered(ITask* task)
{
    VARIANT_BOOL filtered = VARIANT_FALSE;
    return SUCCEEDED(task->get_Filtered(&filtered)) && filtered == VARIANT_TRUE;
}

// Appends the names of the task's own assignments, each after "; " but the first.
void AppendOwnResourceNames(ITask* task, ResourceNames& names)
{
    addin::ForEachAssignedResourceName(task, [&](const CComBSTR& name) {
        // The separator depends on the count, not on the text, so a null name still counts and
        // still gets its "; ".
        if (names.count++ > 0)
            names.text += L"; ";
        if (name.m_str != nullptr)
            names.text.append(name.m_str, name.Length());
    });
}

} // namespace

std::wstring SnapshotDurationText(IDocumentData* document, double days, RuxDurationUnit unit)
{
    std::wstring text = ShownNumber(ConvertDuration(document, days, unit), 15) + L" ";
    if (const wchar_t* key = UnitKey(unit))
        text += Text(TranslateKey(document, key));
    return text;
}

std::size_t ResourceNameTexts::Collect(ITask* task, SnapshotRows& rows)
{
    // The task takes its place before its subtasks, which puts a summary above its children. Row
    // and entry indexes agree as long as both lists had the same length when the walk began.
    const std::size_t index = entries_.size();
    entries_.emplace_back();
    rows.Append(task);
    VARIANT_BOOL group = VARIANT_FALSE;
    if (FAILED(task->get_HasNonFilteredSubtasks(&group))) {
        // The fill takes no row below such a task: its own names only.
        entries_[index].readable = false;
        AppendOwnResourceNames(task, entries_[index]);
        return index;
    }
    entries_[index].group = group == VARIANT_TRUE;
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks && SUCCEEDED(subtasks->get_Count(&count)))
        for (LONG at = 0; at < count; ++at) {
            CComPtr<ITask> subtask;
            if (FAILED(subtasks->Item(at, &subtask)) || !subtask || IsFiltered(subtask))
                continue;
            const std::size_t sub = Collect(subtask, rows);
            // A subtask without names is passed over before the separator is written, so "Ann",
            // nothing and "Bob" join to "Ann; Bob". Its row has been added all the same.
            if (group != VARIANT_TRUE || entries_[sub].count == 0)
                continue;
            // The reference is taken anew after each recursive call, because Collect grows
            // entries_ and may move its elements.
            ResourceNames& names = entries_[index];
            if (names.count > 0)
                names.text += L"; ";
            names.text += entries_[sub].text;
            names.count += entries_[sub].count;
        }
    if (group != VARIANT_TRUE)
        AppendOwnResourceNames(task, entries_[index]);
    return index;
}

void SnapshotRows::Append(ITask* task)
{
    tasks_.emplace_back(task);
}

void SnapshotRows::Clear()
{
    tasks_.clear();
    byAddress_.clear();
}

long SnapshotRows::IndexOf(ITask* task) const
{
    // Differing sizes mean that rows were added since the last sort. This is enough because rows
    // are only appended, or cleared together with the sorted list.
    if (byAddress_.size() != tasks_.size()) {
        byAddress_.clear();
        byAddress_.reserve(tasks_.size());
        for (std::size_t index = 0; index < tasks_.size(); ++index)
            byAddress_.emplace_back(tasks_[index].p, static_cast<long>(index));
        std::sort(byAddress_.begin(), byAddress_.end(), [](const auto& a, const auto& b) {
            // Equal addresses are ordered by index, so the lower bound lands on the first row of a
            // task listed twice.
            return std::less<ITask*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
        });
    }
    const auto found =
        std::lower_bound(byAddress_.begin(), byAddress_.end(), task,
                         [](const auto& entry, ITask* wanted) { return std::less<ITask*>()(entry.first, wanted); });
    return found != byAddress_.end() && found->first == task ? found->second : -1;
}

bool PredecessorText(IDocumentData* document, ITask* task, const SnapshotRows& rows, std::wstring& text)
{
    text.clear();
    CComPtr<ITaskDependencies> predecessors;
    LONG count = 0;
    if (FAILED(task->get_Predecessors(&predecessors)) || !predecessors || FAILED(predecessors->get_Count(&count)))
        return false;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> other;
        RuxDependencyType type = dtFinishToStart;
        if (FAILED(predecessors->Item(at, &dependency)) || !dependency || FAILED(dependency->get_PairTask(&other)) ||
            FAILED(dependency->get_Type(&type)))
            return false;
        // Indexes start at 0 and row numbers at 1: a finish-to-start predecessor at index 1 gives
        // "2" and the translation of "FS".
        const long row = rows.IndexOf(other);
        if (row < 0)
            continue; // a predecessor without a row is left out, its separator too
        if (!text.empty())
            text += L"; ";
        text += std::to_wstring(row + 1);
        if (const wchar_t* key = TypeKey(type))
            text += Text(TranslateKey(document, key));
    }
    return true;
}

} // namespace rux::sheets
