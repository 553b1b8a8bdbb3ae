/*
 * Converts the sheet to plain values for an export and back to its normal look afterwards. The
 * first pass stops drawing, unhides the rows and replaces percent and priority pictures by numbers
 * and date texts by date values. The second pass collapses the rows again, restores pictures and
 * texts, and only then resumes drawing. Both passes walk the task rows from 1, end at the first
 * failure and test the same picture options, so they match only while the options stay the same.
 */
#include "addins/taskscope/commands/ExportPreparation.h"

#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/tree/TreeCollapse.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

namespace rux::taskscope {

namespace {

// Writes to the current row, which the caller has to set first. A task with visible subtasks gets
// an empty text instead of its number.
HRESULT PercentAsNumber(IGrid* sheet, LONG col, ITask* task, LONG percent)
{
    VARIANT_BOOL group = VARIANT_FALSE;
    HRESULT hr = task->get_HasNonFilteredSubtasks(&group);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_CellType(CellTypeEdit);
    if (SUCCEEDED(hr))
        hr = sheet->put_Text(CComBSTR(group == VARIANT_TRUE ? L"" : std::to_wstring(percent).c_str()));
    return hr;
}

HRESULT PriorityAsNumber(IGrid* sheet, LONG col, LONG row, LONG priority)
{
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_CellType(CellTypeNumber);
    // SetInteger is given its cell explicitly, while put_CellType acts on the operation cell, so
    // both have to name the same row.
    if (SUCCEEDED(hr))
        hr = sheet->SetInteger(col, row, priority);
    return hr;
}

// The task's start and end dates in their columns of the current row: date values for the file, or the texts
// the view shows.
HRESULT PutDates(SheetContext& context, LONG row, ITask* task, bool values)
{
    IGrid* sheet = context.sheet;
    DATE dates[2] = {};
    HRESULT hr = task->get_StartDate(&dates[0]);
    if (SUCCEEDED(hr))
        hr = task->get_EndDate(&dates[1]);
    // Same order as the dates array: index 0 is the start, index 1 the end.
    const LONG cols[2] = {ColumnOf(sheet, L"Start Date"), ColumnOf(sheet, L"End Date")};
    for (int at = 0; at < 2 && SUCCEEDED(hr); ++at) {
        hr = sheet->put_Col(cols[at]);
        // The cell type is set before the content, in both directions: a date cell takes the
        // number, an edit cell the formatted text.
        if (SUCCEEDED(hr))
            hr = sheet->put_CellType(values ? CellTypeDate : CellTypeEdit);
        if (SUCCEEDED(hr))
            hr = values ? sheet->SetFloat(cols[at], row, dates[at])
                        : sheet->put_Text(FormatTaskDate(context.document, dates[at]));
    }
    return hr;
}

HRESULT BeforeExport(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    const ViewOptions& options = context.shared.options;
    HRESULT hr = sheet->put_ReDraw(VARIANT_FALSE);
    if (SUCCEEDED(hr))
        hr = sheet->put_ActiveCellHighlightStyle(0);
    // Row -1 is no task's row; the hidden flag is written there once for the rows as a whole,
    // before the loop selects single rows.
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(-1);
    if (SUCCEEDED(hr))
        hr = sheet->put_RowHidden(VARIANT_FALSE);
    const LONG percentCol = ColumnOf(sheet, L"Percent Done");
    const LONG priorityCol = ColumnOf(sheet, L"Priority");
    for (LONG row = 1; row <= context.rows.Count() && SUCCEEDED(hr); ++row) {
        ITask* task = context.rows.TaskAt(row);
        LONG percent = 0;
        RuxPriority priority = prNone;
        hr = task->get_PercentComplete(&percent);
        if (SUCCEEDED(hr))
            hr = task->get_Priority(&priority);
        // The helpers below set only the column, so the row has to be current before they run.
        if (SUCCEEDED(hr))
            hr = sheet->put_Row(row);
        if (SUCCEEDED(hr) && options.showPercentDoneAsImage)
            hr = PercentAsNumber(sheet, percentCol, task, percent);
        if (SUCCEEDED(hr) && options.showPriorityAsImage)
            hr = PriorityAsNumber(sheet, priorityCol, row, priority);
        if (SUCCEEDED(hr))
            hr = PutDates(context, row, task, true);
    }
    return hr;
}

HRESULT AfterExport(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    const ViewOptions& options = context.shared.options;
    const CellPictures& pictures = context.shared.pictures;
    ApplyCollapsedRows(context.Tree());
    // The pictures go back before the sheet draws again, so it draws once.
    HRESULT hr = S_OK;
    for (LONG row = 1; row <= context.rows.Count() && SUCCEEDED(hr); ++row) {
        ITask* task = context.rows.TaskAt(row);
        // Only cells that BeforeExport turned into numbers need their picture back, hence the same
        // option tests.
        if (options.showPercentDoneAsImage)
            hr = SetPercentDoneCell(sheet, options, pictures, task, row);
        if (SUCCEEDED(hr) && options.showPriorityAsImage)
            hr = SetPriorityCell(sheet, options, pictures, task, row);
        // The two cell setters receive the row as an argument; PutDates depends on the current row
        // for its cell type and text, so it is set here.
        if (SUCCEEDED(hr))
            hr = sheet->put_Row(row);
        if (SUCCEEDED(hr))
            hr = PutDates(context, row, task, false);
    }
    if (SUCCEEDED(hr))
        hr = sheet->put_ReDraw(VARIANT_TRUE);
    // Undoes the style 0 set before the export.
    if (SUCCEEDED(hr))
        hr = sheet->put_ActiveCellHighlightStyle(1);
    return hr;
}

} // namespace

HRESULT PrepareExport(SheetContext& context, VARIANT_BOOL before)
{
    if (!context.sheet)
        return S_OK;
    // Covers the whole pass, since either loop leaves the operation cell on the last row it
    // handled.
    CellPositionScope keep(context.sheet);
    return before != VARIANT_FALSE ? BeforeExport(context) : AfterExport(context);
}

} // namespace rux::taskscope
