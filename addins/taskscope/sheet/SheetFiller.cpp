#include "addins/taskscope/sheet/SheetFiller.h"

#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/ColumnLookup.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/sheet/RowCosts.h"
#include "addins/taskscope/sheet/RowTexts.h"
#include "addins/taskscope/sheet/RowValues.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/tree/ShownTasks.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "addins/taskscope/tree/TreeColumns.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/PaintApi.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace rux::taskscope {

namespace {

constexpr LONG kAllProperties = 0xFFFFF;

HRESULT PutCell(IGrid* sheet, const wchar_t* column, const CComBSTR& text)
{
    HRESULT hr = sheet->put_Col(ColumnOf(sheet, column));
    return SUCCEEDED(hr) ? sheet->put_Text(text) : hr;
}

// The ink task's name as its picture; the row takes the picture's height.
HRESULT FillInkName(SheetContext& context, ITask* task, LONG row)
{
    IGrid* sheet = context.sheet;
    if (HRESULT hr = sheet->put_CellType(CellTypeOwnerDrawn); FAILED(hr))
        return hr;
    LONG windowHandle = 0;
    if (context.shared.application)
        context.shared.application->get_hWnd(&windowHandle);
    HWND window = HandleFromLong<HWND>(windowHandle);
    CComBSTR ink;
    task->get_TabletData(&ink);
    const InkPicture* picture = context.inkNames.Render(
        task, window, ink.m_str == nullptr ? std::wstring() : std::wstring(ink.m_str, ink.Length()));
    if (picture == nullptr)
        return S_OK;
    HDC dc = GetDC(window);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    ReleaseDC(window, dc);
    const LONG twips = (1440 / (dpi > 0 ? dpi : 96)) * std::max(picture->height, 16);
    float height = 0;
    if (HRESULT hr = sheet->TwipsToRowHeight(row, twips, &height); FAILED(hr))
        return hr;
    return sheet->put_RowHeight(row, height);
}

HRESULT FillName(SheetContext& context, ITask* task, LONG row)
{
    IGrid* sheet = context.sheet;
    VARIANT_BOOL ink = VARIANT_FALSE;
    task->get_BitmappedTask(&ink);
    if (HRESULT hr = sheet->put_Col(ColumnOf(sheet, L"Task Name")); FAILED(hr))
        return hr;
    if (ink != VARIANT_FALSE)
        return FillInkName(context, task, row);
    context.inkNames.Forget(task);
    CComBSTR name;
    task->get_Name(&name);
    if (HRESULT hr = sheet->put_Text(name); FAILED(hr))
        return hr;
    return sheet->put_CellType(CellTypeEdit);
}

HRESULT FillDates(SheetContext& context, ITask* task, LONG bits)
{
    DATE date = 0;
    if ((bits & tpStartDate) != 0 && SUCCEEDED(task->get_StartDate(&date)))
        if (HRESULT hr = PutCell(context.sheet, L"Start Date", context.dateTexts.Text(context.document, date));
            FAILED(hr))
            return hr;
    if ((bits & tpEndDate) != 0 && SUCCEEDED(task->get_EndDate(&date)))
        if (HRESULT hr = PutCell(context.sheet, L"End Date", context.dateTexts.Text(context.document, date));
            FAILED(hr))
            return hr;
    if ((bits & (tpDuration | tpDurationUnit)) != 0) {
        IGrid* sheet = context.sheet;
        HRESULT hr = sheet->put_Col(ColumnOf(sheet, L"Duration"));
        if (SUCCEEDED(hr))
            hr = sheet->put_CellType(CellTypeEdit);
        if (SUCCEEDED(hr))
            hr = sheet->put_Text(DurationText(context, task));
        return hr;
    }
    return S_OK;
}

// On rows a full fill has emptied (blank), an empty text is already in its cell and is not written again.
HRESULT FillTexts(SheetContext& context, ITask* task, LONG bits, bool blank)
{
    auto put = [&](const wchar_t* column, const CComBSTR& text) {
        return blank && text.Length() == 0 ? S_OK : PutCell(context.sheet, column, text);
    };
    if ((bits & tpLink) != 0) {
        CComBSTR link;
        task->get_Link(&link);
        if (HRESULT hr = put(L"Link", link); FAILED(hr))
            return hr;
    }
    if ((bits & tpUserProperty) != 0) {
        const wchar_t* columns[] = {L"User1", L"User2", L"User3", L"User4"};
        for (short index = 0; index < 4; ++index) {
            CComBSTR value;
            task->get_UserProperty(index, &value);
            if (HRESULT hr = put(columns[index], value); FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT FillValueCells(SheetContext& context, ITask* task, LONG row, LONG bits)
{
    HRESULT hr = S_OK;
    if ((bits & tpNotes) != 0 && FAILED(hr = SetNoteCell(context, task, row)))
        return hr;
    if ((bits & tpAttachments) != 0 && FAILED(hr = SetAttachmentCell(context, task, row)))
        return hr;
    if ((bits & tpResources) != 0 && FAILED(hr = WriteCostCell(context, task)))
        return hr;
    if ((bits & tpPriority) != 0 &&
        FAILED(hr = SetPriorityCell(context.sheet, context.shared.options, context.shared.pictures, task, row)))
        return hr;
    // The last cell of the row: the caller keeps the operation cell.
    if ((bits & tpPercentComplete) != 0 &&
        FAILED(hr = WritePercentDoneCell(context.sheet, context.shared.options, context.shared.pictures, task, row)))
        return hr;
    return S_OK;
}

} // namespace

bool HasShownSubtasks(ITask* task)
{
    VARIANT_BOOL group = VARIANT_FALSE;
    task->get_HasNonFilteredSubtasks(&group);
    return group == VARIANT_TRUE;
}

namespace {

// A font on columns 1 to 16 of rows first to last as one block. Size and colours are put only where
// they differ from the block's, unless all: a block of many rows may hold rows of either font.
HRESULT ApplyFontToRows(SheetContext& context, LONG first, LONG last, bool group, bool all)
{
    IGrid* sheet = context.sheet;
    const TaskFont& font = group ? context.groupFont : context.taskFont;
    CellPositionScope keep(sheet);
    HRESULT hr = S_OK;
    float size = 0;
    OLE_COLOR back = 0, fore = 0;
    if (FAILED(hr = sheet->put_Col(1)) || FAILED(hr = sheet->put_Col2(16)) || FAILED(hr = sheet->put_Row(first)) ||
        FAILED(hr = sheet->put_Row2(last)) || FAILED(hr = sheet->put_BlockMode(VARIANT_TRUE)) ||
        FAILED(hr = sheet->get_FontSize(&size)) || FAILED(hr = sheet->get_BackColor(&back)) ||
        FAILED(hr = sheet->get_ForeColor(&fore)) ||
        FAILED(hr = sheet->put_FontBold(font.bold ? VARIANT_TRUE : VARIANT_FALSE)) ||
        FAILED(hr = sheet->put_FontItalic(font.italic ? VARIANT_TRUE : VARIANT_FALSE)) ||
        FAILED(hr = sheet->put_FontUnderline(font.underline ? VARIANT_TRUE : VARIANT_FALSE)) ||
        FAILED(hr = sheet->put_FontName(CComBSTR(font.name.c_str()))) ||
        ((all || size != font.size) && FAILED(hr = sheet->put_FontSize(font.size))) ||
        ((all || back != font.back) && FAILED(hr = sheet->put_BackColor(font.back))) ||
        ((all || fore != font.fore) && FAILED(hr = sheet->put_ForeColor(font.fore))))
        return hr;
    return sheet->put_BlockMode(VARIANT_FALSE);
}

// Writes the task's row at the next row; blank: the row's cells were emptied and take no empty texts.
HRESULT WriteRow(SheetContext& context, ITask* task, LONG bits, bool blank)
{
    const LONG row = context.nextRow;
    HRESULT hr = context.sheet->put_Row(row);
    if (SUCCEEDED(hr) && (bits & (tpName | tpBitmappedTask | tpTabletData)) != 0)
        hr = FillName(context, task, row);
    if (SUCCEEDED(hr))
        hr = FillDates(context, task, bits);
    if (SUCCEEDED(hr))
        hr = FillTexts(context, task, bits, blank);
    if (SUCCEEDED(hr))
        hr = FillValueCells(context, task, row, bits);
    if (SUCCEEDED(hr))
        ++context.nextRow;
    return hr;
}

// Appends the task to the row list, writes its row at the next row and opens the walk's level of its
// subtasks, which come next.
void AddTaskRow(SheetContext& context, FillProgress& fill, ITask* task, LONG depth)
{
    context.rows.Append(task, depth);
    fill.capacity.Ensure(context.rows.Count());
    if (HasShownSubtasks(task))
        fill.groupRows.push_back(context.nextRow);
    WriteRow(context, task, kAllProperties, true);
    FillProgress::Level level;
    level.depth = depth + 1;
    if (SUCCEEDED(task->get_Subtasks(&level.tasks)) && level.tasks && SUCCEEDED(level.tasks->get_Count(&level.count)))
        fill.walk.push_back(std::move(level));
}

// Takes the walk to the next shown task, depth first, and writes its row; false when the walk has ended.
// A top task that cannot be read ends the fill, with the steps after the rows left undone.
bool WalkToNextTask(SheetContext& context, FillProgress& fill)
{
    while (!fill.walk.empty()) {
        FillProgress::Level& level = fill.walk.back();
        if (level.next >= level.count) {
            fill.walk.pop_back();
            continue;
        }
        const LONG depth = level.depth;
        const bool top = fill.walk.size() == 1;
        CComPtr<ITask> task;
        if (FAILED(level.tasks->Item(level.next++, &task))) {
            if (!top)
                continue;
            fill.walk.clear();
            fill.stage = FillProgress::Stage::Done;
            return false;
        }
        if (task && !IsFiltered(task)) {
            AddTaskRow(context, fill, task, depth);
            return true;
        }
    }
    return false;
}

// How often a fill in slices lets the sheet show the rows written.
constexpr auto kShowEvery = std::chrono::milliseconds(250);

// The rows of one step of the stages done in blocks of rows.
constexpr LONG kRowsPerBlock = 4096;

// The fonts: every row takes the other-task font, a block of rows at a time, all of them as in one block;
// then the group rows one by one their own.
void StepFonts(SheetContext& context, FillProgress& fill)
{
    const LONG rows = context.rows.Count();
    if (fill.row == 0)
        fill.capacity.Fit(rows);
    if (fill.row < rows) {
        const LONG last = std::min(rows, fill.row + kRowsPerBlock);
        ApplyFontToRows(context, fill.row + 1, last, false, rows > 1);
        fill.row = last;
    }
    if (fill.row >= rows) {
        fill.stage = FillProgress::Stage::GroupFonts;
        fill.row = 0;
    }
}

// One group row's font; after the last, the rows a fuller earlier fill left below the new last row, the
// blank row included, are emptied.
void StepGroupFonts(SheetContext& context, FillProgress& fill)
{
    const auto at = static_cast<std::size_t>(fill.row);
    if (at < fill.groupRows.size()) {
        ApplyRowFont(context, fill.groupRows[at], true);
        ++fill.row;
        return;
    }
    const LONG rows = context.rows.Count();
    if (fill.oldCount > rows)
        context.sheet->ClearRange(1, rows + 1, 16, fill.oldCount + 1, VARIANT_FALSE);
    // Every row's cost was written with the row; the Depend texts start from no task with a text.
    context.dependRows.Clear();
    context.dependRowsWait = false;
    fill.stage = FillProgress::Stage::Depend;
    fill.row = 1;
}

// One row of the Depend or Resources texts, which need the whole row list.
void StepRowTexts(SheetContext& context, FillProgress& fill)
{
    if (fill.row <= context.rows.Count()) {
        if (fill.stage == FillProgress::Stage::Depend)
            SetDependCellsOfRows(context, fill.row, fill.row);
        else
            SetResourcesCell(context, context.rows.TaskAt(fill.row));
        ++fill.row;
        return;
    }
    fill.stage = fill.stage == FillProgress::Stage::Depend ? FillProgress::Stage::Resources : FillProgress::Stage::Tree;
    fill.row = 1;
}

// The tree columns: the rows left below the task rows emptied, the columns for the deepest task, the
// hidden rows of collapsed tasks; then the glyphs, a block of rows at a time.
void StepTree(SheetContext& context, FillProgress& fill)
{
    const TreeView view = context.Tree();
    const LONG rows = context.rows.Count();
    if (fill.stage == FillProgress::Stage::Tree) {
        ClearTreeRows(view, rows + 2, fill.oldCount + 1);
        UpdateTreeColumns(view);
        ApplyCollapsedRows(view);
        fill.stage = FillProgress::Stage::Glyphs;
        fill.row = 1;
        return;
    }
    const LONG last = std::min(rows + 1, fill.row + kRowsPerBlock - 1);
    LayoutTreeRowsAnew(view, fill.row, last);
    fill.row = last + 1;
    if (fill.row > rows + 1)
        fill.stage = FillProgress::Stage::Done;
}

// One row of the walk, or one step after it.
void StepFill(SheetContext& context, FillProgress& fill)
{
    switch (fill.stage) {
    case FillProgress::Stage::Rows:
        if (!WalkToNextTask(context, fill) && fill.stage == FillProgress::Stage::Rows) {
            fill.stage = FillProgress::Stage::Fonts;
            fill.row = 0;
        }
        return;
    case FillProgress::Stage::Fonts: StepFonts(context, fill); return;
    case FillProgress::Stage::GroupFonts: StepGroupFonts(context, fill); return;
    case FillProgress::Stage::Depend:
    case FillProgress::Stage::Resources: StepRowTexts(context, fill); return;
    case FillProgress::Stage::Tree:
    case FillProgress::Stage::Glyphs: StepTree(context, fill); return;
    case FillProgress::Stage::Done: return;
    }
}

// Whether a slice has used its time: never before its first step, nor without a bound.
class SliceClock {
public:
    explicit SliceClock(int milliseconds) : bounded_(milliseconds > 0)
    {
        if (bounded_)
            end_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    }
    bool Over() const { return bounded_ && std::chrono::steady_clock::now() >= end_; }

private:
    bool bounded_;
    std::chrono::steady_clock::time_point end_;
};

} // namespace

HRESULT WriteTaskRow(SheetContext& context, ITask* task, LONG bits)
{
    return WriteRow(context, task, bits, false);
}

HRESULT FillTaskRow(SheetContext& context, ITask* task, LONG bits)
{
    CellPositionScope keep(context.sheet);
    return WriteTaskRow(context, task, bits);
}

HRESULT ApplyRowFont(SheetContext& context, LONG row, bool group)
{
    return ApplyFontToRows(context, row, row, group, false);
}

void StartFill(SheetContext& context)
{
    CancelFill(context);
    RedrawOffScope redrawOff(context.sheet);
    const LONG oldCount = context.rows.Count();
    context.rows.Clear();
    ForgetCosts(context);
    context.resourceNames.Clear();
    context.resourceIndex.Forget();
    context.nextRow = 1;
    auto fill = std::make_unique<FillProgress>(context.sheet, oldCount);
    // The rows an earlier fill wrote lose their values, not their formats: each row is written again in
    // full, and the empty texts among its cells need no writing.
    if (oldCount > 0)
        context.sheet->ClearRange(1, 1, 16, oldCount + 1, VARIANT_TRUE);
    FillProgress::Level top;
    if (FAILED(context.tree->get_RootTasks(&top.tasks)) || !top.tasks || FAILED(top.tasks->get_Count(&top.count)))
        return;
    fill->walk.push_back(std::move(top));
    context.fill = std::move(fill);
}

bool FillSlice(SheetContext& context, LONG units, int milliseconds)
{
    // The slice holds the fill while it runs: a fill started or cancelled meanwhile replaces it.
    std::unique_ptr<FillProgress> fill = std::move(context.fill);
    if (!fill || !context.sheet)
        return true;
    const unsigned generation = context.fillGeneration;
    {
        // The sheet does not draw while the slice runs; its columns stay where they are, and the walk
        // keeps the operation cell, meanwhile.
        if (!fill->redrawOff)
            fill->redrawOff.emplace(context.sheet);
        ColumnLookupScope columns(context.sheet);
        DurationHoursScope hours(context);
        DateTextScope dates(context.dateTexts, context.document);
        std::optional<CellPositionScope> keep;
        if (fill->stage == FillProgress::Stage::Rows)
            keep.emplace(context.sheet);
        const SliceClock clock(milliseconds);
        for (LONG done = 0;
             fill->stage != FillProgress::Stage::Done && (units <= 0 || done < units) && (done == 0 || !clock.Over());
             ++done) {
            StepFill(context, *fill);
            if (fill->stage != FillProgress::Stage::Rows)
                keep.reset();
        }
    }
    // The rows written show a few times a second, and once the fill is done.
    if (const auto now = std::chrono::steady_clock::now(); now - fill->shown >= kShowEvery) {
        fill->redrawOff.reset();
        fill->shown = now;
    }
    if (fill->stage == FillProgress::Stage::Done || generation != context.fillGeneration)
        return !context.fill;
    context.fill = std::move(fill);
    return false;
}

void FinishFill(SheetContext& context)
{
    if (!context.fill)
        return;
    context.fillTimer.Stop();
    FillSlice(context, 0, 0);
}

void CancelFill(SheetContext& context)
{
    ++context.fillGeneration;
    context.fillTimer.Stop();
    context.fill.reset();
}

bool FillUnderWay(const SheetContext& context)
{
    return context.fill != nullptr;
}

bool RefillIfWalking(SheetContext& context)
{
    if (!context.fill || context.fill->stage != FillProgress::Stage::Rows)
        return false;
    FillSheet(context);
    return true;
}

void FillSheet(SheetContext& context)
{
    // The sheet draws once, after the fill.
    RedrawOffScope redrawOff(context.sheet);
    StartFill(context);
    FinishFill(context);
}

void FillSheetInSlices(SheetContext& context)
{
    StartFill(context);
    const SheetContext::FillSlices& slices = context.fillSlices;
    if (FillSlice(context, slices.firstUnits, slices.firstMilliseconds))
        return;
    const bool started = context.fillTimer.Start([&context] {
        // A host transaction under way sees the rows as they were when it began.
        if (context.transactionDepth > 0)
            return !context.fill;
        return FillSlice(context, context.fillSlices.units, context.fillSlices.milliseconds);
    });
    if (!started)
        FinishFill(context);
}

} // namespace rux::taskscope
