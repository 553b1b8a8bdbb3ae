/*
 * Builds and writes the sheet's predecessor and resource texts. A predecessor text is made from a
 * task's dependencies by turning each pair task into its current row number behind a translated
 * type code, so context.rows must be up to date before these cells are written. Tasks whose text
 * came out non-empty are noted in context.dependRows, which lets a later call rewrite just those
 * rows. Resource names are gathered from a task or from the shown tasks under a group, then sorted
 * and joined, while the resources cell takes its text from context.resourceNames.
 */
#include "addins/taskscope/sheet/RowTexts.h"

#include "addins/skeleton/TaskResourceNames.h"
#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/tree/ShownTasks.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace rux::taskscope {

namespace {

// A null BSTR becomes an empty string; otherwise the BSTR's stored length is used, so the copy
// does not stop at an embedded null.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

const wchar_t* TypeCode(RuxDependencyType type)
{
    switch (type) {
    case dtStartToStart: return L"SS";
    case dtStartToFinish: return L"SF";
    case dtFinishToStart: return L"FS";
    case dtFinishToFinish: return L"FF";
    }
    return L"";
}

// The order follows the collation of the current C locale, so the same names may sort differently
// under another one.
bool LocaleLess(const std::wstring& first, const std::wstring& second)
{
    return std::wcscoll(first.c_str(), second.c_str()) < 0;
}

// Every resource name of the task, or of its shown leaf tasks for a group, in the order met; a
// name met again is left out here, one the locale deems equal when the names are sorted.
void CollectResourceNames(ITask* task, std::vector<std::wstring>& names, std::unordered_set<std::wstring>& met)
{
    VARIANT_BOOL group = VARIANT_FALSE;
    task->get_HasNonFilteredSubtasks(&group);
    // A group contributes just the names found below it; resources assigned to the group itself
    // are not read.
    if (group == VARIANT_TRUE) {
        ForEachShownSubtask(task, [&](ITask* subtask) { CollectResourceNames(subtask, names, met); });
        return;
    }
    addin::ForEachAssignedResourceName(task, [&](const CComBSTR& name) {
        std::wstring text = Text(name);
        // The set keeps its own copy of the text, so moving the string into the list afterwards
        // leaves the set intact.
        if (met.insert(text).second)
            names.push_back(std::move(text));
    });
}

void PutResourcesText(SheetContext& context, LONG row, const std::wstring& text)
{
    // The context's BSTR is reused from one write to the next; when it cannot be reallocated, the
    // cell keeps what it showed.
    if (!SysReAllocStringLen(&context.resourcesText.m_str, text.c_str(), static_cast<UINT>(text.size())))
        return;
    // A plain VARIANT lends the BSTR for the call. It must not be cleared here, as
    // context.resourcesText still owns the string.
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = context.resourcesText;
    context.sheet->SetText(ColumnOf(context.sheet, L"Resources"), row, value);
}

} // namespace

namespace {

// The translated type codes by dependency type, asked of the document once for many rows.
class DependCodes {
public:
    explicit DependCodes(SheetContext& context) : context_(context) {}
    const std::wstring& Of(RuxDependencyType type)
    {
        // A negative type turns into a huge unsigned value, so the one comparison below rejects
        // both ends of the range.
        const auto at = static_cast<std::size_t>(type);
        if (at >= codes_.size())
            return empty_;
        // The optional tells "not asked yet" from "translated to nothing", so an empty translation
        // is not requested again.
        if (!codes_[at]) {
            CComBSTR code;
            context_.document->TranslateString(CComBSTR(TypeCode(type)), &code);
            codes_[at] = Text(code);
        }
        return *codes_[at];
    }

private:
    SheetContext& context_;
    std::array<std::optional<std::wstring>, 4> codes_;
    std::wstring empty_;
};

// Appends the row number in decimal.
void AppendNumber(std::wstring& text, LONG number)
{
    // Room for the longest LONG: ten digits and a sign take 11 characters. The digits are filled
    // in from the back, so 305 is stored as 5, then 0, then 3.
    wchar_t digits[12];
    wchar_t* end = digits + 12;
    wchar_t* at = end;
    // Widened before negation, because the lowest LONG has no positive counterpart in its own
    // type.
    auto value = static_cast<unsigned long>(number < 0 ? -static_cast<long long>(number) : number);
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
        *--at = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (number < 0)
        *--at = L'-';
    text.append(at, end);
}

// With codes that translate to themselves, a finish-to-start predecessor in row 3 and a
// start-to-start one in row 12 give "FS3; SS12". A dependency that cannot be read is skipped and
// the others are kept.
std::wstring FormatPredecessorsWith(SheetContext& context, DependCodes& codes, ITask* task)
{
    CComPtr<ITaskDependencies> predecessors;
    LONG count = 0;
    if (FAILED(task->get_Predecessors(&predecessors)) || !predecessors || FAILED(predecessors->get_Count(&count)))
        return {};
    std::wstring text;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> other;
        RuxDependencyType type = dtFinishToStart;
        if (FAILED(predecessors->Item(at, &dependency)) || !dependency || FAILED(dependency->get_PairTask(&other)) ||
            FAILED(dependency->get_Type(&type)))
            continue;
        const LONG row = context.rows.RowOf(other);
        // A predecessor without a row has no number to name, so it is left out of the text.
        if (row < 0)
            continue;
        if (!text.empty())
            text += L"; ";
        text += codes.Of(type);
        AppendNumber(text, row);
    }
    return text;
}

void PutDependText(SheetContext& context, DependCodes& codes, LONG column, LONG row, ITask* task)
{
    const std::wstring text = FormatPredecessorsWith(context, codes, task);
    if (!text.empty())
        context.dependRows.Add(TaskIdOf(task));
    // Written even when empty, so that a text left from an earlier state is cleared.
    context.sheet->SetText(column, row, CComVariant(text.c_str()));
}

void PutDependCell(SheetContext& context, DependCodes& codes, ITask* task)
{
    if (const LONG row = context.rows.RowOf(task); row >= 0)
        PutDependText(context, codes, ColumnOf(context.sheet, L"Depend"), row, task);
}

} // namespace

std::wstring FormatPredecessors(SheetContext& context, ITask* task)
{
    DependCodes codes(context);
    return FormatPredecessorsWith(context, codes, task);
}

std::vector<std::wstring> ReadResourceNames(ITask* task)
{
    std::vector<std::wstring> names;
    std::unordered_set<std::wstring> met;
    CollectResourceNames(task, names, met);
    return names;
}

std::wstring JoinResourceNames(std::vector<std::wstring> names)
{
    // Sorted once, by reference so that no name moves; of names the locale deems equal the first met
    // stays, as the stable sort keeps their order.
    std::vector<const std::wstring*> order;
    order.reserve(names.size());
    // An upper bound for the joined text: every name is counted with a two-character separator,
    // though the first needs none.
    std::size_t length = 0;
    for (const std::wstring& name : names) {
        order.push_back(&name);
        length += name.size() + 2;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const std::wstring* first, const std::wstring* second) { return LocaleLess(*first, *second); });
    // Unique compares neighbours only and so depends on the sort above. The names "Bo", "Al", "Bo"
    // become "Al; Bo".
    order.erase(std::unique(order.begin(), order.end(),
                            [](const std::wstring* first, const std::wstring* second) {
                                return std::wcscoll(first->c_str(), second->c_str()) == 0;
                            }),
                order.end());
    std::wstring text;
    text.reserve(length);
    for (const std::wstring* name : order) {
        if (!text.empty())
            text += L"; ";
        text += *name;
    }
    return text;
}

std::wstring FormatTaskResources(ITask* task)
{
    return JoinResourceNames(ReadResourceNames(task));
}

void SetDependCell(SheetContext& context, ITask* task)
{
    DependCodes codes(context);
    PutDependCell(context, codes, task);
}

void SetAllDependCells(SheetContext& context)
{
    // Emptied first, so that the list ends up holding just the tasks whose cells get a text in
    // this pass; a waiting rewrite is covered by it too.
    context.dependRows.Clear();
    context.dependRowsWait = false;
    SetDependCellsOfRows(context, 1, context.rows.Count());
}

void SetDependCellsOfRows(SheetContext& context, LONG first, LONG last)
{
    DependCodes codes(context);
    const LONG column = ColumnOf(context.sheet, L"Depend");
    // Sheet rows count from 1, and a range reaching too far is cut: 0 to 50 with 8 rows writes
    // rows 1 to 8.
    for (LONG row = std::max<LONG>(first, 1); row <= last && row <= context.rows.Count(); ++row)
        PutDependText(context, codes, column, row, context.rows.TaskAt(row));
}

void SetDependCellsWithText(SheetContext& context)
{
    // Each is put back into the list by its write while its text is not empty; a task without a row
    // has no cell and leaves the list.
    context.dependRowsWait = false;
    // The list is taken out before the loop because PutDependText adds to context.dependRows while
    // the loop runs.
    const std::vector<std::pair<LONG, LONG>> tasks = context.dependRows.Take();
    if (tasks.empty())
        return;
    DependCodes codes(context);
    const LONG column = ColumnOf(context.sheet, L"Depend");
    for (const auto& [id, bits] : tasks)
        if (const LONG row = context.rows.RowOfId(id); row >= 1)
            PutDependText(context, codes, column, row, context.rows.TaskAt(row));
}

namespace {

// Calls visit with each task the task is a predecessor of.
template <typename Visit>
void ForEachSuccessor(ITask* task, Visit visit)
{
    CComPtr<ITaskDependencies> successors;
    LONG count = 0;
    if (FAILED(task->get_Successors(&successors)) || !successors || FAILED(successors->get_Count(&count)))
        return;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> other;
        if (SUCCEEDED(successors->Item(at, &dependency)) && dependency && SUCCEEDED(dependency->get_PairTask(&other)) &&
            other)
            visit(other.p);
    }
}

} // namespace

// The task's own cell names its predecessors and its successors' cells name its row, so both kinds
// are written. The set keeps a successor linked more than once from being written twice.
void SetLinkedDependCells(SheetContext& context, ITask* task)
{
    std::set<ITask*> tasks{task};
    ForEachSuccessor(task, [&](ITask* other) { tasks.insert(other); });
    DependCodes codes(context);
    for (ITask* linked : tasks)
        PutDependCell(context, codes, linked);
}

void SetShiftedDependCells(SheetContext& context, LONG firstIndex, LONG newRows)
{
    // A text changes only when it names a row that moved: the successors' of those tasks. The new rows'
    // own cells are written as well, as nothing has written them yet.
    const LONG count = context.rows.Count();
    // One slot more than there are rows, so that a row number is the index itself; slot 0 stays
    // unused.
    std::vector<bool> marked(static_cast<std::size_t>(count) + 1, false);
    auto mark = [&](ITask* task) {
        if (const LONG row = context.rows.RowOf(task); row >= 1)
            marked[static_cast<std::size_t>(row)] = true;
    };
    // firstIndex counts from 0 and rows from 1: with firstIndex 4 and newRows 2, rows 5 and 6 are
    // new and the scan starts at row 5. A marked successor may lie above that point.
    for (LONG row = firstIndex + 1; row <= count; ++row) {
        ITask* task = context.rows.TaskAt(row);
        if (row <= firstIndex + newRows)
            marked[static_cast<std::size_t>(row)] = true;
        ForEachSuccessor(task, mark);
    }
    DependCodes codes(context);
    const LONG column = ColumnOf(context.sheet, L"Depend");
    // Writing waits until all marks are set, so a row with several moved predecessors is written
    // once.
    for (LONG row = 1; row <= count; ++row)
        if (marked[static_cast<std::size_t>(row)])
            PutDependText(context, codes, column, row, context.rows.TaskAt(row));
}

void SetResourcesCell(SheetContext& context, ITask* task)
{
    // The index counts from 0, hence the 1 added for the sheet row; a task not among the rows has
    // no cell to write.
    const LONG index = IndexOf(context.rows, task);
    if (index < 0)
        return;
    // A group's cell already shows its text when no name under it came or went.
    if (const std::wstring* text = context.resourceNames.ChangedText(task))
        PutResourcesText(context, index + 1, *text);
}

void SetCostCell(SheetContext& context, ITask* task)
{
    // The arguments select the overload that takes the sheet and the rows, not this function
    // again.
    rux::taskscope::SetCostCell(context.sheet, context.rows, task);
}

} // namespace rux::taskscope
