/*
 * Carries out undo, redo, copy, cut and paste, and decides when these commands are enabled. Tasks
 * travel in their own clipboard format: copying walks the selected subtrees into a stream of
 * records, and pasting parses that stream before it rebuilds the tasks under the selected task or
 * at the root. Cells are left to the chart's grid. While pasting, idMap_ leads from copied IDs to
 * new ones, so a parent's record must precede its children's, which the depth-first writer
 * ensures. One date shift, worked out from the first pasted task, applies to the whole block.
 */
#include "app/shell/actions/EditActions.h"

#include "app/shell/actions/ChartTransactionScope.h"
#include "app/shell/host/ShellHost.h"

#include "common/files/TaskNestingBound.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/ClipboardBytes.h"
#include "platform/clipboard/OpenedClipboard.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/frame/MainFrame.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/WindowApi.h"

#include <algorithm>
#include <string_view>

using rux::common::Translator;

namespace rux::shell {

namespace {

// A key in the user's language.
std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

constexpr DISPID kSelBlockCol = 112;
constexpr DISPID kSelBlockRow = 114;

// Unlocks a clipboard block on every road out.
class LockedBlock {
public:
    // GlobalLock can fail and give null; the destructor then unlocks nothing and Bytes() is an
    // empty span.
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {}
    ~LockedBlock()
    {
        if (data_)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    // GlobalSize may report more than was asked for at allocation, so the span can run on past the
    // last byte written.
    std::span<const std::uint8_t> Bytes() const
    {
        return {static_cast<const std::uint8_t*>(data_), data_ ? GlobalSize(block_) : 0};
    }
    bool IsLocked() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    void* data_;
};

// Holds the task tree's drawing back while many tasks change; it lays out
// and paints once when the scope ends.
class TreeRedrawPause {
public:
    // The chart is neither checked nor kept alive here: the caller passes one that is not null and
    // outlasts the scope.
    explicit TreeRedrawPause(IGanttChartControl* chart) : chart_(chart) { chart_->SetRedrawTree(VARIANT_FALSE); }
    ~TreeRedrawPause() { chart_->SetRedrawTree(VARIANT_TRUE); }
    TreeRedrawPause(const TreeRedrawPause&) = delete;
    TreeRedrawPause& operator=(const TreeRedrawPause&) = delete;

private:
    IGanttChartControl* chart_;
};

// Summary tasks follow the pasted tasks once, when the paste has made them all,
// instead of once per pasted task (a model without the deferral follows at once).
class SummaryDeferralScope {
public:
    explicit SummaryDeferralScope(ITaskTree* tree)
    {
        // The pointer is kept only when the deferral really began, so End() never resumes
        // summaries that were not deferred.
        if (FAILED(tree->QueryInterface(ISummaryDeferral::iid, reinterpret_cast<void**>(&deferral_))) || !deferral_ ||
            FAILED(deferral_->DeferSummaries()))
            deferral_.Release();
    }
    ~SummaryDeferralScope() { End(); }
    SummaryDeferralScope(const SummaryDeferralScope&) = delete;
    SummaryDeferralScope& operator=(const SummaryDeferralScope&) = delete;
    HRESULT End()
    {
        // Moving the pointer out first makes a second call harmless: after an explicit End() the
        // destructor finds null and does not resume again.
        CComPtr<ISummaryDeferral> deferral = std::move(deferral_);
        return deferral ? deferral->ResumeSummaries() : S_OK;
    }

private:
    CComPtr<ISummaryDeferral> deferral_;
};

std::wstring TooDeepText()
{
    // The limit goes in by text search and not through a format call, so a translation without %d
    // is shown as it stands.
    std::wstring text = Tr(L"sTooDeepClipboardTasks");
    if (const std::size_t at = text.find(L"%d"); at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(rux::common::kMaxTaskDepth));
    return text;
}

// The level the task lies on: 1 for a root task, 0 for none.
std::size_t LevelOf(ITask* task)
{
    // Counts the task itself and then each ancestor, so a root's child gives 2. The paste adds the
    // block's own depth: a selected task on level 3 and a block two levels deep make 5, which is
    // accepted if the limit is 5 or more. With no selection only the block's depth counts.
    std::size_t level = 0;
    for (CComPtr<ITask> current = task; current;) {
        ++level;
        CComPtr<ITask> parent;
        if (current->get_ParentTask(&parent) != S_OK)
            break;
        current = parent;
    }
    return level;
}

std::wstring TextOf(const CComBSTR& text)
{
    // The stored length is used and not the first terminator, so a text with embedded nulls is
    // kept whole.
    return text ? std::wstring(static_cast<BSTR>(text), text.Length()) : std::wstring();
}

// An empty text goes to the model as a missing one.
CComBSTR BstrOf(const std::wstring& text)
{
    return text.empty() ? CComBSTR() : CComBSTR(std::wstring_view(text));
}

// Writes only VARIANT_TRUE. A command that should be off keeps whatever value the caller passed
// in, so the caller has to start from VARIANT_FALSE.
void Enable(VARIANT_BOOL* enabled, bool on)
{
    if (on)
        *enabled = VARIANT_TRUE;
}

// Text boxes keep the clipboard keys for their own text: edit windows of the
// window layer and the toolkit's own text boxes (the tool bars' combo boxes).
bool FocusIsTextBox()
{
    if (frame::MainFrame::IsEditFocused())
        return true;
    HWND focus = GetFocus();
    if (!focus)
        return false;
    wchar_t name[512] = {};
    GetClassNameW(focus, name, 512);
    return std::wstring_view(name) == L"Edit";
}

} // namespace

long EditActions::CurrentView() const
{
    // -1 means that there is no chart or that it did not answer.
    IGanttChartControl* chart = owner_->ChartControl();
    RuxGanttChartView view = gcTasksView;
    if (!chart || FAILED(chart->get_CurrentView(&view)))
        return -1;
    return view;
}

CComPtr<IGanttChartGrid> EditActions::ChartGrid() const
{
    // The call's result is not looked at: a failure leaves the pointer null, which the callers
    // test for.
    CComPtr<IGanttChartGrid> grid;
    if (IGanttChartControl* chart = owner_->ChartControl())
        chart->get_GanttChartGrid(&grid);
    return grid;
}

HWND EditActions::ClipboardOwner() const
{
    IShellFrame* frame = owner_->Host() ? owner_->Host()->Frame() : nullptr;
    return frame ? frame->Handle() : nullptr;
}

HRESULT EditActions::OnEditUndo()
{
    WaitCursor wait;
    IGanttChartControl* chart = owner_->ChartControl();
    return chart ? chart->Undo(1) : E_FAIL;
}

HRESULT EditActions::OnEditRedo()
{
    WaitCursor wait;
    IGanttChartControl* chart = owner_->ChartControl();
    return chart ? chart->Redo(1) : E_FAIL;
}

HRESULT EditActions::SelectedTasks(CComPtr<IEnumTasks>& tasks, CComPtr<ITaskTree>& tree)
{
    // A success code without a tree becomes E_FAIL, so callers that test only FAILED can use the
    // tree. The task list is not checked here; WriteClipboardStream answers a null one with
    // E_POINTER.
    if (HRESULT hr = owner_->Document().get_TaskTree(&tree); FAILED(hr) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    // Children of selected tasks travel with their parent.
    return tree->EnumSelectedTasks(VARIANT_TRUE, VARIANT_FALSE, &tasks);
}

HRESULT EditActions::OnEditCopy()
{
    WaitCursor wait;
    const long view = CurrentView();
    CComPtr<IGanttChartGrid> grid = ChartGrid();
    // Only the tasks view copies tasks; the others copy grid cells.
    if (view != gcTasksView)
        return grid ? grid->CopyGridCells() : E_FAIL;
    if (grid)
        grid->ReleasePasteLink();
    CComPtr<IEnumTasks> tasks;
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = SelectedTasks(tasks, tree); FAILED(hr))
        return hr;
    return PutTasksOnClipboard(tasks);
}

HRESULT EditActions::OnEditCut()
{
    WaitCursor wait;
    // Opened before the branch, so that the grid's cut and the deletion of tasks each become one
    // undo step.
    ChartTransactionScope transaction(L"ucCut");
    const long view = CurrentView();
    if (view != gcTasksView && view != gcTaskscope) {
        CComPtr<IGanttChartGrid> grid = ChartGrid();
        return grid ? grid->CutGridCells() : E_FAIL;
    }
    CComPtr<IEnumTasks> tasks;
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = SelectedTasks(tasks, tree); FAILED(hr))
        return hr;
    if (HRESULT hr = PutTasksOnClipboard(tasks); FAILED(hr))
        return hr;
    // Deletion comes last: if the tasks could not be put on the clipboard, the cut has already
    // returned and the document still holds them.
    return DeleteTasks(tasks, tree);
}

HRESULT EditActions::DeleteTasks(IEnumTasks* tasks, ITaskTree* tree)
{
    LONG count = 0;
    if (HRESULT hr = tasks->get_Count(&count); FAILED(hr))
        return hr;
    // The index goes up while tasks vanish from the tree, so the list must not shrink with them.
    // Nor may a listed task lie below another listed one, since its ID would be gone with the
    // parent. The first failure stops the loop, and the tasks deleted before it stay deleted
    // within the caller's undo step.
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        LONG id = 0;
        if (HRESULT hr = tasks->Item(index, &task); FAILED(hr) || !task)
            return FAILED(hr) ? hr : E_FAIL;
        if (HRESULT hr = task->get_ID(&id); FAILED(hr))
            return hr;
        if (HRESULT hr = tree->DeleteTask(id); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT EditActions::PutTasksOnClipboard(IEnumTasks* tasks)
{
    // The stream is whole before the clipboard is touched: a failed write leaves its contents alone.
    std::vector<std::uint8_t> stream;
    stream.reserve(1024);
    if (HRESULT hr = WriteClipboardStream(tasks, stream); FAILED(hr))
        return hr;
    return clipboard::PutBytes(ClipboardOwner(), owner_->TaskClipboardFormat(), stream) ? S_OK : E_FAIL;
}

HRESULT EditActions::WriteClipboardStream(IEnumTasks* tasks, std::vector<std::uint8_t>& stream)
{
    if (!tasks)
        return E_POINTER;
    // An empty list is no error: the stream then holds nothing but its end.
    LONG count = 0;
    if (HRESULT hr = tasks->get_Count(&count); FAILED(hr))
        return hr;
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        if (HRESULT hr = tasks->Item(index, &task); FAILED(hr) || !task)
            return FAILED(hr) ? hr : E_FAIL;
        if (HRESULT hr = WriteClipboardSubtree(stream, task); FAILED(hr))
            return hr;
    }
    AppendClipboardStreamEnd(stream);
    return S_OK;
}

HRESULT EditActions::WriteClipboardTask(std::vector<std::uint8_t>& stream, ITask* task, bool topLevel)
{
    // The getters form a chain in which each runs only if the one before succeeded. The record is
    // appended after all of them, so a failed read leaves no half-written task in the stream.
    ClipboardTaskRecord record;
    LONG id = 0, percent = 0, color = 0;
    CComBSTR name, tabletData, notes;
    RuxPriority priority{};
    RuxDurationUnit unit{};
    VARIANT_BOOL milestone = VARIANT_FALSE, bitmapped = VARIANT_FALSE;
    CComPtr<ITaskAppearance> appearance;
    HRESULT hr = task->get_ID(&id);
    if (SUCCEEDED(hr))
        hr = task->get_Name(&name);
    if (SUCCEEDED(hr))
        hr = task->get_Priority(&priority);
    if (SUCCEEDED(hr))
        hr = task->get_StartDate(&record.startDate);
    if (SUCCEEDED(hr))
        hr = task->get_EndDate(&record.endDate);
    if (SUCCEEDED(hr))
        hr = task->get_Duration(&record.duration);
    if (SUCCEEDED(hr))
        hr = task->get_DurationUnit(&unit);
    if (SUCCEEDED(hr))
        hr = task->get_PercentComplete(&percent);
    if (SUCCEEDED(hr))
        hr = task->get_IsMilestone(&milestone);
    if (SUCCEEDED(hr)) {
        // The ink fields are optional: a task without them is still copied.
        task->get_BitmappedTask(&bitmapped);
        task->get_TabletData(&tabletData);
        hr = task->get_Notes(&notes);
    }
    if (SUCCEEDED(hr))
        hr = task->get_Appearance(&appearance);
    if (SUCCEEDED(hr))
        hr = appearance ? appearance->get_Color(&color) : E_FAIL;
    // A parent ID is useful only if the parent is in the stream too. The parent of a top task is
    // not copied with it, so its parentId is left alone; the paste puts records with parentId 0
    // straight into the destination.
    if (SUCCEEDED(hr) && !topLevel) {
        CComPtr<ITask> parent;
        hr = task->get_ParentTask(&parent);
        if (hr == S_OK && parent)
            hr = parent->get_ID(&record.parentId);
    }
    if (FAILED(hr))
        return hr;
    record.id = id;
    record.name = TextOf(name);
    record.priority = priority;
    record.durationUnit = unit;
    record.percentComplete = percent;
    record.isMilestone = milestone;
    record.bitmappedTask = bitmapped;
    record.tabletData = TextOf(tabletData);
    record.notes = TextOf(notes);
    record.color = color;
    return AppendClipboardTask(stream, record) ? S_OK : E_FAIL;
}

// Depth first, each task before its subtasks, with a work list instead of the
// call stack: a copied subtree may nest deeper than the stack allows.
HRESULT EditActions::WriteClipboardSubtree(std::vector<std::uint8_t>& stream, ITask* top)
{
    // One entry for each task on the path from the top to the current one: its subtasks, the index
    // of the next to visit, and their number, read once.
    struct Level {
        CComPtr<ITasks> subtasks;
        LONG next = 0;
        LONG count = 0;
    };
    std::vector<Level> levels;
    CComPtr<ITask> task = top;
    // Each round writes the task in hand, if there is one, then fetches the next child of the
    // deepest open level. For A with children B and C, and D under B, the order is A, B, D, C.
    for (;;) {
        if (task) {
            Level level;
            // The list is empty only for the top task, because its level stays on the list until
            // all its descendants are written.
            HRESULT hr = WriteClipboardTask(stream, task, levels.empty());
            if (SUCCEEDED(hr))
                hr = task->get_Subtasks(&level.subtasks);
            if (SUCCEEDED(hr) && !level.subtasks)
                hr = E_FAIL;
            if (SUCCEEDED(hr))
                hr = level.subtasks->get_Count(&level.count);
            if (FAILED(hr))
                return hr;
            levels.push_back(std::move(level));
            // A null task tells the next steps that nothing waits to be written. It also leaves
            // the pointer empty for Item() to fill.
            task.Release();
        }
        if (levels.empty())
            return S_OK;
        // This reference lasts only until the list changes. It is not used after pop_back, and the
        // next push_back comes in a later round.
        Level& level = levels.back();
        if (level.next >= level.count) {
            levels.pop_back();
            continue;
        }
        if (HRESULT hr = level.subtasks->Item(level.next++, &task); FAILED(hr) || !task)
            return FAILED(hr) ? hr : E_FAIL;
    }
}

HRESULT EditActions::OnEditPaste()
{
    WaitCursor wait;
    const long view = CurrentView();
    if (view == gcTasksView || view == gcTaskscope) {
        // An empty optional means that the clipboard could not be opened, and only then do these
        // two views go on to the grid's paste. Every other result, failures included, ends the
        // command here.
        const std::optional<HRESULT> pasted = PasteFromClipboard();
        // Told once the clipboard is free again.
        if (pasted == kDamagedClipboardTasks)
            owner_->ShowMessage(Tr(L"sDamagedClipboardTasks"), MB_OK | MB_ICONERROR);
        if (pasted == kTooDeepClipboardTasks)
            owner_->ShowMessage(TooDeepText(), MB_OK | MB_ICONERROR);
        if (pasted)
            return *pasted;
    }
    if (CComPtr<IGanttChartGrid> grid = ChartGrid())
        grid->PasteToGrid();
    return S_OK;
}

std::optional<HRESULT> EditActions::PasteFromClipboard()
{
    // The block belongs to the clipboard and the span points into it, so both are held until
    // ReadClipboardTasks returns. Being declared later, the lock is released before the clipboard
    // is.
    clipboard::OpenedClipboard clipboard(ClipboardOwner());
    if (!clipboard.IsOpen())
        return std::nullopt;
    HGLOBAL block = GetClipboardData(owner_->TaskClipboardFormat());
    if (!block)
        return E_FAIL;
    LockedBlock locked(block);
    if (!locked.IsLocked())
        return E_FAIL;
    return ReadClipboardTasks(locked.Bytes());
}

HRESULT EditActions::ReadClipboardTasks(std::span<const std::uint8_t> data)
{
    // The whole block is checked before the document is touched.
    std::optional<std::vector<ClipboardTaskRecord>> records = ReadClipboardStream(data);
    if (!records)
        return kDamagedClipboardTasks;
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = owner_->Document().get_TaskTree(&tree); FAILED(hr) || !chart || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    // Pasted tasks become the last subtasks of the selected task, or the last root tasks.
    CComPtr<ITask> selected;
    CComPtr<ITasks> destination;
    // S_FALSE means that no task is selected. The pointer is then cleared, which sends the block
    // to the root tasks below.
    HRESULT hr = chart->get_SelectedTask(&selected);
    if (FAILED(hr))
        return hr;
    if (hr != S_OK)
        selected.Release();
    // A document nesting deeper would be saved but refused when opened again.
    if (LevelOf(selected) + NestingDepth(*records) > rux::common::kMaxTaskDepth)
        return kTooDeepClipboardTasks;
    hr = selected ? selected->get_Subtasks(&destination) : tree->get_RootTasks(&destination);
    if (FAILED(hr) || !destination)
        return FAILED(hr) ? hr : E_FAIL;
    // The order of these scopes matters because they end in reverse. Summaries are resumed first,
    // then the tree is drawn again, and the transaction closes last, so the summary changes are
    // painted with the rest and belong to the same undo step.
    ChartTransactionScope transaction(L"ucPaste");
    // The map is a member and would otherwise still hold the IDs of an earlier paste, hanging new
    // tasks under old parents.
    idMap_.clear();
    TreeRedrawPause redraw(chart);
    SummaryDeferralScope summaries(tree);
    BlockPlacement placement;
    // The first record need not start first, so all are searched before any task is made: starts
    // of 10, 8 and 12 give 8.
    for (const ClipboardTaskRecord& record : *records)
        placement.earliest = std::min(placement.earliest, record.startDate);
    for (const ClipboardTaskRecord& record : *records) {
        CComPtr<ITasks> collection = destination;
        // Copied parent IDs are never used directly, since in this document the same number may
        // belong to another task. A parent that is not yet in the map ends the paste; tasks
        // already made stay in the open undo step.
        if (record.parentId != 0) {
            const auto parent = idMap_.find(record.parentId);
            CComPtr<ITask> parentTask;
            collection.Release();
            if (parent == idMap_.end())
                return E_FAIL;
            if (hr = tree->GetTask(parent->second, &parentTask); FAILED(hr) || !parentTask)
                return FAILED(hr) ? hr : E_FAIL;
            if (hr = parentTask->get_Subtasks(&collection); FAILED(hr) || !collection)
                return FAILED(hr) ? hr : E_FAIL;
        }
        if (hr = PasteRecord(record, collection, tree, placement); FAILED(hr))
            return hr;
    }
    // Called here and not left to the destructor, which would lose a failure to bring the
    // summaries up to date.
    return summaries.End();
}

// Links above the destination may allow no task as early as the block's
// earliest start: the first pasted task is asked where a task starting then
// lands, and the whole block moves later by as much as the links pushed it.
HRESULT EditActions::PlaceBlock(ITask* first, BlockPlacement& placement)
{
    // Set first, so the question is put to one task only. The start date tried below is temporary:
    // PasteRecord then sets the task's own start.
    placement.known = true;
    DATE landed = 0;
    DATE free = placement.earliest;
    CComPtr<ICalendar> calendar;
    HRESULT hr = first->put_StartDate(placement.earliest);
    if (SUCCEEDED(hr))
        hr = first->get_StartDate(&landed);
    if (SUCCEEDED(hr))
        hr = first->get_Calendar(&calendar);
    // The calendar may move the date past days off. Measuring from the moved date keeps that delay
    // out of the shift, which is meant for links alone. Without a calendar the earliest start
    // itself is used.
    if (SUCCEEDED(hr) && calendar)
        hr = calendar->get_FirstWorkingDay(&free);
    if (FAILED(hr))
        return hr;
    // With an earliest start of 100, a first working day of 102 and a task that landed on 105, the
    // shift is 3. A landing on 102 or before gives 0, so the block never moves earlier.
    placement.shift = landed > free ? landed - free : 0;
    return S_OK;
}

HRESULT EditActions::PasteRecord(const ClipboardTaskRecord& record, ITasks* collection, ITaskTree* tree,
                                 BlockPlacement& placement)
{
    // A task keeps its ID where the ID is free in this document.
    VARIANT_BOOL exists = VARIANT_FALSE;
    HRESULT hr = tree->TaskIDExists(record.id, &exists);
    if (FAILED(hr))
        return hr;
    const CComBSTR name = BstrOf(record.name);
    CComPtr<ITask> task;
    // AddWithID is called only for a free ID; otherwise the model picks a number, which is read
    // back below.
    hr = exists ? collection->Add(-1, name, &task) : collection->AddWithID(record.id, -1, name, &task);
    if (FAILED(hr) || !task)
        return FAILED(hr) ? hr : E_FAIL;
    LONG newId = record.id;
    if (exists && FAILED(hr = task->get_ID(&newId)))
        return hr;
    // Entered even when the ID did not change, because child records find their parent only
    // through this map. It must happen before the next record is pasted.
    idMap_.emplace(record.id, newId);
    // Only the first task gets here with the shift unknown. Later ones reuse it, which keeps their
    // distances: with a shift of 3, starts of 100 and 104 are set as 103 and 107.
    if (!placement.known && FAILED(hr = PlaceBlock(task, placement)))
        return hr;

    // The name came with the new task. A moved block keeps each task's
    // duration: its end follows from the moved start.
    hr = task->put_Priority(static_cast<RuxPriority>(record.priority));
    if (SUCCEEDED(hr))
        hr = task->put_StartDate(record.startDate + placement.shift);
    if (SUCCEEDED(hr))
        hr = task->put_Duration(record.duration);
    if (SUCCEEDED(hr))
        hr = task->put_DurationUnit(static_cast<RuxDurationUnit>(record.durationUnit));
    if (SUCCEEDED(hr) && placement.shift == 0)
        hr = task->put_EndDate(record.endDate);
    if (SUCCEEDED(hr))
        hr = task->put_PercentComplete(record.percentComplete);
    if (SUCCEEDED(hr))
        hr = task->put_IsMilestone(record.isMilestone);
    if (SUCCEEDED(hr))
        hr = task->put_Notes(BstrOf(record.notes));
    // -1 is VARIANT_TRUE as the copy stored it. With any other value neither the flag nor the ink
    // data is set on the new task.
    if (SUCCEEDED(hr) && record.bitmappedTask == -1) {
        hr = task->put_BitmappedTask(VARIANT_TRUE);
        if (SUCCEEDED(hr))
            hr = task->put_TabletData(BstrOf(record.tabletData));
    }
    CComPtr<ITaskAppearance> appearance;
    if (SUCCEEDED(hr))
        hr = task->get_Appearance(&appearance);
    if (SUCCEEDED(hr))
        hr = appearance ? appearance->put_Color(record.color) : E_FAIL;
    // Other success codes a setter may return, such as S_FALSE, are reported as plain S_OK.
    return FAILED(hr) ? hr : S_OK;
}

bool EditActions::HasSelectedTask() const
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<ITask> task;
    return chart && chart->get_SelectedTask(&task) == S_OK;
}

bool EditActions::ActiveSheetEditable() const
{
    IGanttChartControl* chart = owner_->ChartControl();
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    VARIANT_BOOL editable = VARIANT_FALSE;
    // Each pointer is fetched only if the one before it was found. A failure anywhere along the
    // way counts as not editable.
    return chart && SUCCEEDED(chart->get_Grids(&grids)) && grids && SUCCEEDED(grids->get_ActiveGrid(&sheet)) && sheet &&
           SUCCEEDED(sheet->get_EnableEdit(&editable)) && editable != VARIANT_FALSE;
}

bool EditActions::SheetSelectionIsWholeLines() const
{
    CComPtr<IDispatch> sheet;
    if (FAILED(owner_->GetSpreadSheetControl(&sheet)) || !sheet)
        return false;
    // The value is converted first because a dispatch property may arrive in another numeric type.
    // A failed read or conversion counts as not whole, and -1 in either property is enough for the
    // answer.
    const auto isWhole = [&](DISPID dispid) {
        CComVariant value;
        return SUCCEEDED(DispatchCall(sheet, dispid, DISPATCH_PROPERTYGET, nullptr, 0, &value)) &&
               SUCCEEDED(value.ChangeType(VT_I4)) && value.lVal == -1;
    };
    return isWhole(kSelBlockCol) || isWhole(kSelBlockRow);
}

bool EditActions::HistoryHasSteps(bool undo) const
{
    const long view = CurrentView();
    if (view != gcTasksView && view != gcResourcesView && view != gcTaskscope)
        return false;
    // The chart has just reported one of the three views. Without a chart CurrentView gives -1,
    // and the test above has returned.
    IGanttChartControl* chart = owner_->ChartControl();
    LONG steps = 0;
    const HRESULT hr = undo ? chart->get_CountUndoActions(&steps) : chart->get_CountRedoActions(&steps);
    return SUCCEEDED(hr) && steps > 0;
}

void EditActions::UpdateUndo(VARIANT_BOOL* enabled)
{
    Enable(enabled, HistoryHasSteps(true));
}

void EditActions::UpdateRedo(VARIANT_BOOL* enabled)
{
    Enable(enabled, HistoryHasSteps(false));
}

void EditActions::UpdateCopy(VARIANT_BOOL* enabled)
{
    if (FocusIsTextBox() || !owner_->IsDocumentOpen())
        return;
    // Only the tasks view needs a selected task. Elsewhere an open document is enough, as long as
    // no text box has the focus.
    Enable(enabled, CurrentView() != gcTasksView || HasSelectedTask());
}

void EditActions::UpdateCut(VARIANT_BOOL* enabled)
{
    if (FocusIsTextBox() || !owner_->IsDocumentOpen())
        return;
    switch (CurrentView()) {
    case gcTasksView: Enable(enabled, HasSelectedTask()); break;
    // Nothing is written for these views, so the caller's value stands.
    case gcResourcesView:
    case gcFieldNamesView:
    case gcTaskscope: break;
    // Grid cells can be cut only from an editable sheet, and not while whole rows or columns are
    // selected.
    default: Enable(enabled, ActiveSheetEditable() && !SheetSelectionIsWholeLines());
    }
}

void EditActions::UpdatePaste(VARIANT_BOOL* enabled)
{
    if (FocusIsTextBox() || !owner_->IsDocumentOpen())
        return;
    switch (CurrentView()) {
    case gcTasksView:
    // Only the format's presence is asked for, which needs no open clipboard. Damaged or too
    // deeply nested data is found when the paste runs.
    case gcTaskscope: Enable(enabled, IsClipboardFormatAvailable(owner_->TaskClipboardFormat()) != FALSE); break;
    // These views offer paste without looking at what the clipboard holds.
    case gcResourcesView:
    case gcFieldNamesView: Enable(enabled, true); break;
    default: Enable(enabled, ActiveSheetEditable() && !SheetSelectionIsWholeLines());
    }
}

} // namespace rux::shell
