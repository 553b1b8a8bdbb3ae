#include "addins/taskscope/sheet/RowEvents.h"

#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/ColumnLookup.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/sheet/RowCosts.h"
#include "addins/taskscope/sheet/RowTexts.h"
#include "addins/taskscope/sheet/RowValues.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "addins/taskscope/tree/ShownTasks.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "addins/taskscope/tree/TreeColumns.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace rux::taskscope {

namespace {

constexpr LONG kAllProperties = 0xFFFFF;
constexpr LONG kCostBits = tpStartDate | tpEndDate | tpDuration | tpResources;
constexpr LONG kResourceCostBits = rpCost | rpLoad | rpUnit;
constexpr LONG kResourceNameBit = rpName;

CComPtr<ITask> ParentOf(ITask* task)
{
    CComPtr<ITask> parent;
    task->get_ParentTask(&parent);
    return parent;
}

// The task and its shown descendants in row order.
void CollectShown(ITask* task, LONG depth, std::vector<std::pair<CComPtr<ITask>, LONG>>& tasks)
{
    tasks.emplace_back(task, depth);
    ForEachShownSubtask(task, [&](ITask* subtask) { CollectShown(subtask, depth + 1, tasks); });
}

HRESULT MoveActiveCellForNewLast(SheetContext& context, LONG index)
{
    IGrid* sheet = context.sheet;
    RuxEnterActionConstants mode = MoveAlwaysDown;
    sheet->get_EnterActionMode(&mode);
    const LONG nameCol = ColumnOf(sheet, L"Task Name");
    return mode == MoveAlwaysDown ? sheet->SetActiveCell(nameCol, index + 2)
                                  : sheet->SetActiveCell(nameCol + 1, index + 1);
}

// The parent of a new row turns into a group: its font, its empty percent cell, and the hidden
// new rows when it is collapsed.
HRESULT MarkParentGroup(SheetContext& context, ITask* task, LONG firstRow, LONG lastRow)
{
    CComPtr<ITask> parent = ParentOf(task);
    const LONG parentIndex = parent ? IndexOf(context.rows, parent) : -1;
    if (parentIndex < 0)
        return S_OK;
    IGrid* sheet = context.sheet;
    HRESULT hr = ApplyRowFont(context, parentIndex + 1, true);
    if (FAILED(hr))
        return hr;
    {
        CellPositionScope keep(sheet);
        if (FAILED(hr = sheet->put_Col(ColumnOf(sheet, L"Percent Done"))) ||
            FAILED(hr = sheet->put_Row(parentIndex + 1)) || FAILED(hr = sheet->put_CellType(CellTypeStaticText)) ||
            FAILED(hr = sheet->put_Text(CComBSTR(L""))))
            return hr;
    }
    // Hidden under a collapsed parent, and under a parent whose own row is hidden by a collapsed ancestor.
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    parent->get_Collapsed(&collapsed);
    if (collapsed != VARIANT_TRUE && !RowIsHidden(sheet, parentIndex + 1))
        return S_OK;
    for (LONG row = firstRow; row <= lastRow; ++row) {
        sheet->put_Row(row);
        if (FAILED(hr = sheet->put_RowHidden(VARIANT_TRUE)))
            return hr;
    }
    if (const LONG above = FindPrevVisibleRow(sheet, firstRow); above >= 1)
        sheet->SetActiveCell(ColumnOf(sheet, L"Task Name"), above);
    return S_OK;
}

HRESULT InsertRows(SheetContext& context, LONG first, const std::vector<std::pair<CComPtr<ITask>, LONG>>& tasks)
{
    IGrid* sheet = context.sheet;
    const auto count = static_cast<LONG>(tasks.size());
    SheetRowCapacity(sheet).Ensure(context.rows.Count() + count);
    if (first < context.rows.Count()) {
        if (HRESULT hr = sheet->InsertRows(first + 1, count); FAILED(hr))
            return hr;
        LONG headerCols = 1;
        sheet->get_RowHeaderCols(&headerCols);
        if (headerCols > 1) {
            OLE_COLOR gridColor = 0;
            sheet->get_GridColor(&gridColor);
            sheet->put_Row(first + 1);
            sheet->put_Row2(first + count);
            sheet->put_Col(-999);
            sheet->put_Col2(headerCols - 1001);
            sheet->put_BlockMode(VARIANT_TRUE);
            sheet->put_BackColor(gridColor);
            sheet->put_BlockMode(VARIANT_FALSE);
        }
    } else if (HRESULT hr = MoveActiveCellForNewLast(context, first); FAILED(hr)) {
        return hr;
    }
    context.rows.Insert(first + 1, tasks);
    for (LONG at = 0; at < count; ++at) {
        ITask* task = tasks[static_cast<std::size_t>(at)].first;
        context.nextRow = first + at + 1;
        if (HRESULT hr = ApplyRowFont(context, first + at + 1, HasShownSubtasks(task)); FAILED(hr))
            return hr;
        if (HRESULT hr = FillTaskRow(context, task, kAllProperties); FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The glyphs after rows first to last were inserted or the row at first was removed.
void RelayoutTree(SheetContext& context, LONG first, LONG last)
{
    const TreeView view = context.Tree();
    if (UpdateTreeColumns(view)) {
        LayoutAllTreeGlyphs(view);
        return;
    }
    LayoutAroundRow(view, first);
    if (last > first)
        LayoutTreeGlyphs(view, first + 1, last + 1);
}

// The texts a flush wrote last, by what they were formatted from. Along a chain of links one task's end
// is often the next one's start, and tasks side by side often last as long: a value met again takes its
// text from here instead of being formatted once more.
template <typename Key>
class RecentTexts {
public:
    template <typename Format>
    BSTR Of(const Key& key, Format format)
    {
        if (const BSTR kept = Find(key))
            return kept;
        return Keep(key, format());
    }

    // The text kept for the key; null when none is.
    BSTR Find(const Key& key) const
    {
        for (const Entry& entry : entries_)
            if (entry.text.m_str != nullptr && entry.key == key)
                return entry.text.m_str;
        return nullptr;
    }

    // Keeps the text for the key in place of the oldest entry. A text as long as the one it replaces, as
    // dates are, is written over its characters instead of taking a string of its own.
    BSTR Keep(const Key& key, std::wstring_view text)
    {
        Entry& entry = Next(key);
        if (entry.text.m_str != nullptr && entry.text.Length() == text.size())
            std::copy(text.begin(), text.end(), entry.text.m_str);
        else
            entry.text = CComBSTR(static_cast<int>(text.size()), text.data());
        return entry.text.m_str;
    }
    BSTR Keep(const Key& key, CComBSTR text)
    {
        Entry& entry = Next(key);
        entry.text = std::move(text);
        return entry.text.m_str;
    }

private:
    struct Entry {
        Key key{};
        CComBSTR text;
    };

    Entry& Next(const Key& key)
    {
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        entry.key = key;
        return entry;
    }

    std::array<Entry, 4> entries_;
    std::size_t next_ = 0;
};

// What a flush at a transaction's end works out once for all the rows it writes.
struct RowFlush {
    // No cell editor is open, whose text a write into its cell would have to follow: the dates and
    // durations go into their cells without moving the operation cell.
    bool direct = false;
    LONG startCol = 0;
    LONG endCol = 0;
    LONG durationCol = 0;
    // The active cell, which may be a list for the moment (input from a list): a Duration cell there is
    // written the long way, which makes it an edit cell again.
    LONG activeCol = 0;
    LONG activeRow = 0;
    LONG dateFormat = 0;
    RecentTexts<DATE> dates;
    RecentTexts<std::pair<double, RuxDurationUnit>> durations;
    // The parents of the rows last written whose groups were queued: rows go top to bottom, so the next
    // row under the same parent has the same groups above it, queued already.
    CComPtr<ITask> costParent;
    CComPtr<ITask> resourcesParent;
    // Those rows themselves (0: none yet). A row near the last one and under the same parent is seen to be
    // so in the row list, without asking its task for its parent.
    LONG costRow = 0;
    LONG resourcesRow = 0;
};

// Whether the rows `above` and `row` (below it, in a list that follows the tree) have the same parent:
// both at one depth with no row between them less deep. Rows far apart are not compared.
bool SameParentNearby(const RowList& rows, LONG above, LONG row)
{
    constexpr LONG kNearRows = 32;
    if (above < 1 || above >= row || row - above > kNearRows)
        return false;
    const LONG depth = rows.DepthAt(row);
    if (depth < 0 || rows.DepthAt(above) != depth)
        return false;
    for (LONG between = above + 1; between < row; ++between)
        if (rows.DepthAt(between) < depth)
            return false;
    return true;
}

void UpdateGroupCost(SheetContext& context, ITask* group)
{
    WriteCostCell(context, group);
}

// A group's cost and resources sum over its whole subtree: inside a host transaction they are
// written once, when it ends, however many of its tasks changed.
void UpdateAncestors(SheetContext& context, ITask* task, PendingTasks& pending, void (*update)(SheetContext&, ITask*),
                     CComPtr<ITask>* lastParent)
{
    CComPtr<ITask> parent = ParentOf(task);
    if (lastParent != nullptr && context.transactionDepth > 0) {
        if (parent && parent == *lastParent)
            return;
        *lastParent = parent;
    }
    for (CComPtr<ITask> at = parent; at; at = ParentOf(at)) {
        if (context.transactionDepth > 0)
            pending.Add(TaskIdOf(at));
        else
            update(context, at);
    }
}

// UpdateAncestors for the row a flush writes, the last row whose groups were queued given: a row under
// the same parent as that one has its groups queued already.
void QueueAncestorsInFlush(SheetContext& context, ITask* task, LONG row, PendingTasks& pending,
                           void (*update)(SheetContext&, ITask*), CComPtr<ITask>& lastParent, LONG& lastRow)
{
    if (!SameParentNearby(context.rows, lastRow, row))
        UpdateAncestors(context, task, pending, update, std::addressof(lastParent));
    lastRow = row;
}

// The date's text, formatted once for a run of rows that show it; the fixed formats without a string each.
BSTR DateText(RowFlush& flush, DATE date)
{
    if (const BSTR kept = flush.dates.Find(date))
        return kept;
    if (FixedDateText text; FormatFixedDate(flush.dateFormat, date, text))
        return flush.dates.Keep(date, std::wstring_view(text.chars, text.length));
    return flush.dates.Keep(date, FormatDateAs(flush.dateFormat, date));
}

HRESULT PutFlushText(SheetContext& context, LONG column, LONG row, BSTR text)
{
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return context.sheet->SetText(column, row, value);
}

// The start and end texts put straight into their cells: what a move along a chain of links changes
// in many rows at once.
HRESULT PutDateTexts(SheetContext& context, RowFlush& flush, ITask* task, LONG row, LONG bits)
{
    const std::pair<LONG, LONG> cells[] = {{tpStartDate, flush.startCol}, {tpEndDate, flush.endCol}};
    for (const auto& [bit, column] : cells) {
        DATE date = 0;
        if ((bits & bit) == 0 || FAILED(bit == tpStartDate ? task->get_StartDate(&date) : task->get_EndDate(&date)))
            continue;
        const BSTR text = DateText(flush, date);
        if (HRESULT hr = PutFlushText(context, column, row, text); FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The Duration text put straight into its cell, which stays the edit cell every row write makes it;
// false when the cell must be written the long way.
bool PutDurationText(SheetContext& context, RowFlush& flush, ITask* task, LONG row, HRESULT* result)
{
    if (row == flush.activeRow && flush.durationCol == flush.activeCol)
        return false;
    double duration = 0;
    RuxDurationUnit unit = duDay;
    task->get_Duration(&duration);
    task->get_DurationUnit(&unit);
    const BSTR text =
        flush.durations.Of(std::make_pair(duration, unit), [&] { return DurationTextOf(context, duration, unit); });
    *result = PutFlushText(context, flush.durationCol, row, text);
    return true;
}

// UpdateTaskRow for the task of the row at index; the row's own cells keep the operation cell unless the
// caller keeps it around many rows (a flush, which also puts the dates straight into their cells).
void RewriteTaskRow(SheetContext& context, ITask* task, LONG index, LONG bits, bool keepCell, RowFlush* flush = nullptr)
{
    if (context.sortable || index < 0)
        return;
    const LONG kept = context.nextRow;
    context.nextRow = index + 1;
    // In a flush the dates go straight into their cells; the row's other cells follow as usual.
    const bool direct = flush != nullptr && flush->direct;
    LONG rest = direct ? bits & ~(tpStartDate | tpEndDate) : bits;
    HRESULT written = direct ? PutDateTexts(context, *flush, task, index + 1, bits) : S_OK;
    // A group whose span moved shows a new duration as well, with nothing else of its row changed.
    constexpr LONG kDurationBits = tpDuration | tpDurationUnit;
    if (SUCCEEDED(written) && direct && (rest & kDurationBits) != 0 && (rest & ~kDurationBits) == 0 &&
        PutDurationText(context, *flush, task, index + 1, &written))
        rest = 0;
    if (SUCCEEDED(written) && (rest != 0 || !direct))
        written = keepCell ? FillTaskRow(context, task, rest) : WriteTaskRow(context, task, rest);
    if ((bits & kCostBits) != 0) {
        // A complete row write has put the cost already when the resources changed. In a flush a group's
        // sum waits with the other groups', to be written once, after its subtasks' costs.
        if ((bits & tpResources) == 0 || FAILED(written)) {
            HRESULT ignored = S_OK;
            if (flush == nullptr)
                WriteCostCell(context, task);
            else if (!WriteLeafRowCostCell(context, index + 1, &ignored))
                context.pendingCosts.Add(context.rows.IdAt(index + 1));
        }
        if (flush != nullptr)
            QueueAncestorsInFlush(context, task, index + 1, context.pendingCosts, UpdateGroupCost, flush->costParent,
                                  flush->costRow);
        else
            UpdateAncestors(context, task, context.pendingCosts, UpdateGroupCost, nullptr);
    }
    if ((bits & tpResources) != 0) {
        SetResourcesCell(context, task);
        if (flush != nullptr)
            QueueAncestorsInFlush(context, task, index + 1, context.pendingResources, SetResourcesCell,
                                  flush->resourcesParent, flush->resourcesRow);
        else
            UpdateAncestors(context, task, context.pendingResources, SetResourcesCell, nullptr);
    }
    if ((bits & tpDependencies) != 0)
        SetLinkedDependCells(context, task);
    if ((bits & tpCollapsed) != 0) {
        const TreeView view = context.Tree();
        const LONG last = ApplyCollapsedSubtree(view, task);
        LayoutTreeGlyphs(view, index + 1, last + 1);
    }
    context.nextRow = kept;
}

// The host sends transactions even while it reads a document, when the sheet bound before may be gone
// with the old contents: a failing sheet call then leaves its error text on the thread, which the host
// would take for the reader's account of the document. The handler keeps only its result.
HRESULT WithoutErrorText(HRESULT hr)
{
    if (FAILED(hr))
        SetErrorInfo(0, nullptr);
    return hr;
}

// Writes the waiting rows in the room given, which it leaves as it found it: bitsByRow all zero.
void FlushPendingRowsIn(SheetContext& context, SheetContext::FlushRoom& room)
{
    context.pendingRows.TakeInto(room.tasks);
    const std::vector<std::pair<LONG, LONG>>& tasks = room.tasks;
    if (!context.sheet || tasks.empty())
        return;
    // Written top to bottom, as the sheet stores its rows, rather than in the order the tasks changed;
    // a task without a row has nothing to write.
    std::vector<std::pair<LONG, LONG>>& order = room.order;
    order.clear();
    order.reserve(tasks.size());
    const LONG count = context.rows.Count();
    if (static_cast<std::size_t>(count) < 8 * tasks.size()) {
        // Many of the rows wait: they are put in order by their row numbers, without comparing. Each slot
        // set is emptied again as it is read.
        std::vector<LONG>& bitsByRow = room.bitsByRow;
        if (bitsByRow.size() < static_cast<std::size_t>(count) + 1)
            bitsByRow.resize(static_cast<std::size_t>(count) + 1, 0);
        for (const auto& [id, bits] : tasks)
            if (const LONG row = context.rows.RowOfId(id); row >= 1)
                bitsByRow[static_cast<std::size_t>(row)] = bits;
        for (LONG row = 1; row <= count; ++row)
            if (LONG& bits = bitsByRow[static_cast<std::size_t>(row)]; bits != 0) {
                order.emplace_back(row, bits);
                bits = 0;
            }
    } else {
        for (const auto& [id, bits] : tasks)
            if (const LONG row = context.rows.RowOfId(id); row >= 1)
                order.emplace_back(row, bits);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    CellPositionScope keep(context.sheet);
    DurationHoursScope hours(context);
    VARIANT_BOOL editing = VARIANT_TRUE;
    RowFlush flush;
    flush.direct = SUCCEEDED(context.sheet->get_EditMode(&editing)) && editing == VARIANT_FALSE &&
                   SUCCEEDED(context.sheet->get_ActiveCol(&flush.activeCol)) &&
                   SUCCEEDED(context.sheet->get_ActiveRow(&flush.activeRow));
    flush.startCol = ColumnOf(context.sheet, L"Start Date");
    flush.endCol = ColumnOf(context.sheet, L"End Date");
    flush.durationCol = ColumnOf(context.sheet, L"Duration");
    flush.dateFormat = TaskDateFormat(context.document);
    for (const auto& [row, bits] : order)
        RewriteTaskRow(context, context.rows.TaskAt(row), row - 1, bits, false, &flush);
}

// Runs while the last transaction is still counted, so that the groups above the rows wait as well.
void FlushPendingRows(SheetContext& context)
{
    // The room is the context's for the while: a flush set off by a write in this one, which none should
    // be, would work in room of its own.
    SheetContext::FlushRoom room = std::move(context.flushRoom);
    FlushPendingRowsIn(context, room);
    context.flushRoom = std::move(room);
}

void FlushPendingGroups(SheetContext& context)
{
    const std::vector<std::pair<LONG, LONG>> costs = context.pendingCosts.Take();
    const std::vector<std::pair<LONG, LONG>> resources = context.pendingResources.Take();
    if (!context.sheet || (costs.empty() && resources.empty()))
        return;
    CellPositionScope keep(context.sheet);
    // A group's cost sums its subtasks' as last written: the deepest groups go first.
    std::vector<std::pair<LONG, LONG>> groups;
    groups.reserve(costs.size());
    for (const auto& [id, bits] : costs)
        if (const LONG row = context.rows.RowOfId(id); row >= 1)
            groups.emplace_back(context.rows.DepthAt(row), row);
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, row] : groups)
        WriteRowCostCell(context, row);
    for (const auto& [id, bits] : resources)
        if (const LONG row = context.rows.RowOfId(id); row >= 1)
            SetResourcesCell(context, context.rows.TaskAt(row));
}

} // namespace

HRESULT InsertTaskRow(SheetContext& context, ITask* task)
{
    // The groups above count the new rows' names once asked again; a parent that was a leaf is a group now.
    context.resourceNames.ForgetAbove(task);
    if (IsFiltered(task) || context.sortable)
        return S_OK;
    LONG position = -1;
    if (HRESULT hr = TaskRowPosition(context.Tree(), task, &position); FAILED(hr))
        return hr;
    if (position == -1) {
        RelayoutTree(context, 1, 1);
        return S_OK;
    }
    // A task shown again comes with its shown subtree; its row goes before its descendants'.
    std::vector<std::pair<CComPtr<ITask>, LONG>> tasks;
    CComPtr<ITask> parent = ParentOf(task);
    CollectShown(task, parent ? context.rows.DepthAt(context.rows.RowOf(parent)) + 1 : 0, tasks);
    const LONG first = position - (static_cast<LONG>(tasks.size()) - 1);
    const LONG last = first + static_cast<LONG>(tasks.size());
    HRESULT hr = InsertRows(context, first, tasks);
    if (SUCCEEDED(hr))
        hr = MarkParentGroup(context, task, first + 1, last);
    if (SUCCEEDED(hr))
        ApplyCollapsedSubtree(context.Tree(), task);
    RelayoutTree(context, first + 1, last);
    // Rows below the new ones moved down: the texts naming them follow.
    SetShiftedDependCells(context, first, static_cast<LONG>(tasks.size()));
    return S_OK;
}

HRESULT OnTaskNew(SheetContext& context, LONG taskId)
{
    if (!context.documentOpen || RefillIfWalking(context))
        return S_OK;
    FinishFill(context);
    CComPtr<ITask> task;
    if (HRESULT hr = context.tree->GetTask(taskId, &task); FAILED(hr))
        return hr;
    ColumnLookupScope columns(context.sheet);
    return task ? InsertTaskRow(context, task) : S_OK;
}

HRESULT OnTaskDelete(SheetContext& context, LONG taskId)
{
    if (!context.documentOpen)
        return S_OK;
    // The task is still in the tree: the fill under way takes it, and its row goes below.
    FinishFill(context);
    if (context.sortable) {
        // The rows stay as they are; what is kept for them is gathered again when asked.
        ForgetCosts(context);
        context.resourceNames.Clear();
        return S_OK;
    }
    CComPtr<ITask> task;
    if (HRESULT hr = context.tree->GetTask(taskId, &task); FAILED(hr))
        return hr;
    if (!task)
        return S_FALSE;
    ColumnLookupScope columns(context.sheet);
    CellPositionScope keep(context.sheet);
    if (CComPtr<ITask> parent = ParentOf(task)) {
        CComPtr<ITasks> subtasks;
        LONG count = 0;
        if (HRESULT hr = parent->get_Subtasks(&subtasks); FAILED(hr))
            return hr;
        subtasks->get_Count(&count);
        bool othersShown = false;
        for (LONG at = 0; at < count && !othersShown; ++at) {
            CComPtr<ITask> sibling;
            if (SUCCEEDED(subtasks->Item(at, &sibling)) && sibling && sibling.p != task.p && !IsFiltered(sibling))
                othersShown = true;
        }
        if (const LONG parentIndex = IndexOf(context.rows, parent); !othersShown && parentIndex >= 0) {
            // The parent is a plain task again: its font and its percent cell.
            ApplyRowFont(context, parentIndex + 1, false);
            SetLeafPercentDoneCell(context.sheet, context.shared.options, context.shared.pictures, parent,
                                   parentIndex + 1);
        }
    }
    // The groups above count the task's names no longer. Their cost and resources cells are written
    // again when the transaction that removes the task ends, once the task is gone from its parent.
    context.resourceNames.ForgetAbove(task);
    if (context.transactionDepth > 0)
        for (CComPtr<ITask> at = ParentOf(task); at; at = ParentOf(at)) {
            context.pendingCosts.Add(TaskIdOf(at));
            context.pendingResources.Add(TaskIdOf(at));
        }
    const LONG index = IndexOf(context.rows, task);
    if (index < 0)
        return S_OK;
    // The task leaves with its shown descendants, whose rows go with it.
    const LONG count = CountShownDescendants(context.Tree(), task) + 1;
    context.sheet->DeleteRows(index + 1, count);
    for (LONG row = index + 1; row <= index + count; ++row) {
        ITask* removed = context.rows.TaskAt(row);
        context.inkNames.Forget(removed);
        ForgetCost(context, removed);
        context.resourceNames.ForgetTask(removed);
    }
    context.rows.Erase(index + 1, count);
    RelayoutTree(context, index + 1, index + 1);
    // Rows below moved up, and the removed tasks are no longer named: every Depend text may change. A
    // deleted task's links are gone already, so its successors are not found through it. In a transaction
    // the texts are written once, at its end.
    if (context.transactionDepth > 0)
        context.dependRowsWait = true;
    else
        SetDependCellsWithText(context);
    return S_OK;
}

void UpdateTaskRow(SheetContext& context, ITask* task, LONG bits)
{
    RewriteTaskRow(context, task, IndexOf(context.rows, task), bits, true);
}

HRESULT OnTaskUpdate(SheetContext& context, LONG taskId, LONG bits)
{
    if (!context.documentOpen || (bits == tpFiltered && RefillIfWalking(context)))
        return S_OK;
    // Inside a transaction the row waits for its end, by the task's identifier: a task gone by then has
    // no row to write. The fill under way waits with it: a close inside the transaction (its resources
    // removed from every task first) drops the fill instead of finishing it.
    if (context.transactionDepth > 0 && bits != tpFiltered) {
        context.pendingRows.Add(taskId, bits);
        return S_OK;
    }
    // A row not written yet takes the task as it is now; one written already is rewritten below.
    FinishFill(context);
    CComPtr<ITask> task;
    if (HRESULT hr = context.tree->GetTask(taskId, &task); FAILED(hr))
        return hr;
    if (!task)
        return S_OK;
    if (bits == tpFiltered)
        return IsFiltered(task) ? OnTaskDelete(context, taskId) : OnTaskNew(context, taskId);
    ColumnLookupScope columns(context.sheet);
    UpdateTaskRow(context, task, bits);
    return S_OK;
}

HRESULT OnTaskMove(SheetContext& context, LONG taskId)
{
    if (!context.documentOpen)
        return S_OK;
    FillSheet(context);
    for (LONG index = 0; index < context.rows.Count(); ++index) {
        LONG id = 0;
        if (HRESULT hr = context.rows.TaskAt(index + 1)->get_ID(&id); FAILED(hr))
            return hr;
        if (id == taskId)
            return context.sheet->SetActiveCell(ColumnOf(context.sheet, L"Task Name"), index + 1);
    }
    return S_OK;
}

HRESULT OnResourceUpdate(SheetContext& context, LONG, LONG bits)
{
    FinishFill(context);
    if ((bits & kResourceNameBit) != 0)
        context.resourceIndex.Forget();
    if (!context.sheet)
        return S_OK;
    ColumnLookupScope columns(context.sheet);
    CellPositionScope keep(context.sheet);
    if ((bits & kResourceCostBits) != 0) {
        // Every cost may have changed: each is asked again, the groups' once their subtasks' are known.
        ForgetCosts(context);
        for (LONG row = context.rows.Count(); row >= 1; --row)
            WriteCostCell(context, context.rows.TaskAt(row));
    }
    if ((bits & kResourceNameBit) != 0) {
        context.resourceNames.Clear();
        for (LONG index = 0; index < context.rows.Count(); ++index)
            SetResourcesCell(context, context.rows.TaskAt(index + 1));
    }
    return S_OK;
}

HRESULT OnBeginningTransaction(SheetContext& context)
{
    ++context.transactionDepth;
    if (!context.sheet)
        return S_OK;
    HRESULT hr = context.sheet->put_ReDraw(VARIANT_FALSE);
    return WithoutErrorText(SUCCEEDED(hr) ? context.sheet->put_ActiveCellHighlightStyle(0) : hr);
}

HRESULT OnParametersChanged(SheetContext& context)
{
    if (!context.documentOpen || context.sheet == nullptr)
        return S_OK;
    FinishFill(context);
    ColumnLookupScope columns(context.sheet);
    // The date format may have changed: every row's dates are written again, in the format now set.
    for (LONG row = 1; row <= context.rows.Count(); ++row)
        if (LONG id = 0; SUCCEEDED(context.rows.TaskAt(row)->get_ID(&id)))
            context.pendingRows.Add(id, tpStartDate | tpEndDate);
    if (context.transactionDepth == 0)
        FlushPendingRows(context);
    return S_OK;
}

HRESULT OnEndingTransaction(SheetContext& context)
{
    ColumnLookupScope columns(context.sheet);
    if (context.transactionDepth == 1) {
        // The rows that wait are rewritten over a whole sheet, as they would have been when they changed.
        if (!context.pendingRows.Empty())
            FinishFill(context);
        FlushPendingRows(context);
        if (context.dependRowsWait && context.sheet)
            SetDependCellsWithText(context);
    }
    if (context.transactionDepth > 0 && --context.transactionDepth == 0)
        FlushPendingGroups(context);
    if (!context.sheet)
        return S_OK;
    HRESULT hr = context.sheet->put_ReDraw(VARIANT_TRUE);
    return WithoutErrorText(SUCCEEDED(hr) ? context.sheet->put_ActiveCellHighlightStyle(1) : hr);
}

} // namespace rux::taskscope
