#include "addins/taskscope/sheet/SheetFiller.h"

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
#include "addins/taskscope/tree/ShownTasks.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "addins/taskscope/tree/TreeColumns.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/windows/PaintApi.h"

#include <algorithm>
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
        if (HRESULT hr = PutCell(context.sheet, L"Start Date", FormatTaskDate(context.document, date)); FAILED(hr))
            return hr;
    if ((bits & tpEndDate) != 0 && SUCCEEDED(task->get_EndDate(&date)))
        if (HRESULT hr = PutCell(context.sheet, L"End Date", FormatTaskDate(context.document, date)); FAILED(hr))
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
// they differ from the block's; a block of many rows may hold rows of either font, so it takes all.
HRESULT ApplyFontToRows(SheetContext& context, LONG first, LONG last, bool group)
{
    IGrid* sheet = context.sheet;
    const TaskFont& font = group ? context.groupFont : context.taskFont;
    const bool all = last > first;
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

// What one full fill gathers while it walks the tree.
struct FillPass {
    explicit FillPass(IGrid* sheet) : capacity(sheet) {}
    SheetRowCapacity capacity;
    // The rows whose task shows subtasks: they take the group font once every row is written.
    std::vector<LONG> groupRows;
};

// Appends the task and its shown descendants to the row list and writes their rows from next row on.
void AddTaskRows(SheetContext& context, FillPass& pass, ITask* task, LONG depth)
{
    context.rows.Append(task, depth);
    pass.capacity.Ensure(context.rows.Count());
    if (HasShownSubtasks(task))
        pass.groupRows.push_back(context.nextRow);
    WriteRow(context, task, kAllProperties, true);
    ForEachShownSubtask(task, [&](ITask* subtask) { AddTaskRows(context, pass, subtask, depth + 1); });
}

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
    return ApplyFontToRows(context, row, row, group);
}

void FillSheet(SheetContext& context)
{
    // The sheet draws once, after the fill; its columns stay where they are until then.
    RedrawOffScope redrawOff(context.sheet);
    ColumnLookupScope columns(context.sheet);
    DurationHoursScope hours(context);
    const LONG oldCount = context.rows.Count();
    context.rows.Clear();
    ForgetCosts(context);
    context.resourceNames.Clear();
    context.resourceIndex.Forget();
    context.nextRow = 1;
    FillPass pass(context.sheet);
    // The rows an earlier fill wrote lose their values, not their formats: each row is written again in
    // full, and the empty texts among its cells need no writing.
    if (oldCount > 0)
        context.sheet->ClearRange(1, 1, 16, oldCount + 1, VARIANT_TRUE);
    CComPtr<ITasks> roots;
    LONG count = 0;
    if (FAILED(context.tree->get_RootTasks(&roots)) || !roots || FAILED(roots->get_Count(&count)))
        return;
    {
        CellPositionScope keep(context.sheet);
        for (LONG at = 0; at < count; ++at) {
            CComPtr<ITask> task;
            if (FAILED(roots->Item(at, &task)))
                return;
            if (task && !IsFiltered(task))
                AddTaskRows(context, pass, task, 0);
        }
    }
    const LONG rows = context.rows.Count();
    pass.capacity.Fit(rows);
    // Every row takes the other-task font in one block, then the group rows their own.
    if (rows > 0)
        ApplyFontToRows(context, 1, rows, false);
    for (LONG row : pass.groupRows)
        ApplyRowFont(context, row, true);
    // Rows a fuller earlier fill left below the new last row, the blank row included, are emptied.
    if (oldCount > rows)
        context.sheet->ClearRange(1, rows + 1, 16, oldCount + 1, VARIANT_FALSE);
    // Every row's cost was written with the row.
    SetAllDependCells(context);
    for (LONG index = 0; index < rows; ++index)
        SetResourcesCell(context, context.rows.TaskAt(index + 1));
    const TreeView view = context.Tree();
    ClearTreeRows(view, rows + 2, oldCount + 1);
    UpdateTreeColumns(view);
    ApplyCollapsedRows(view);
    LayoutAllTreeGlyphs(view);
}

} // namespace rux::taskscope
