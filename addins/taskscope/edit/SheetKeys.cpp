/*
 * Turns key presses on the sheet into host commands or direct changes of priority and progress,
 * and reports which tasks are selected. OnSheetKeyDown reads the active cell, points the sheet's
 * operation cell at it while a CellPositionScope is held, and then offers the key to MoveTaskKey,
 * TaskKey and the Insert check in that order. Host commands go out through the RunTaskCommand
 * callback, whose result is not seen here. The two selection queries work from the sheet's
 * selected block or active row and look the tasks up in the context's rows.
 */
#include "addins/taskscope/edit/SheetKeys.h"

#include "addins/taskscope/edit/CellEditing.h"
#include "addins/taskscope/edit/CellWriteBack.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "common/text/PercentChoices.h"
#include "platform/win/messages/VirtualKeys.h"

#include <algorithm>

using rux::common::kPercentChoiceCount;
using rux::common::PercentChoiceToValue;
using rux::common::PercentValueToChoice;

namespace rux::taskscope {

namespace {

constexpr short kShift = 1;
constexpr short kCtrl = 2;
constexpr short kAlt = 4;

// Shift+Alt with the arrows moves the main program's selected task.
void MoveTaskKey(const RunTaskCommand& run, short key, LONG row, LONG count, bool hasTask)
{
    switch (key) {
    case VK_LEFT: run(&IActionHandler::OnTaskOutdent); break;
    case VK_UP:
        if (hasTask)
            run(&IActionHandler::OnTaskShiftUp);
        break;
    case VK_RIGHT: run(&IActionHandler::OnTaskIndent); break;
    case VK_DOWN:
        if (row <= count)
            run(&IActionHandler::OnTaskShiftDown);
        break;
    default: break;
    }
}

// With pictures the step moves through the picture choices and wraps at both ends. Without them it
// moves by 1 and stops at the ends, so 100 stepped up stays 100.
LONG SteppedPercent(LONG percent, bool up, bool pictures)
{
    if (pictures) {
        int choice = PercentValueToChoice(percent) + (up ? 1 : -1);
        choice = choice >= kPercentChoiceCount ? 0 : choice < 0 ? kPercentChoiceCount - 1 : choice;
        return PercentChoiceToValue(choice);
    }
    if (up)
        return percent < 100 ? percent + 1 : percent;
    return percent > 0 ? percent - 1 : percent;
}

// Columns other than these two succeed without a change, so the key has no effect on the task
// there.
HRESULT StepCell(SheetContext& context, const std::wstring& column, ITask* task, bool up)
{
    if (column == L"Percent Done") {
        LONG percent = 0;
        if (HRESULT hr = task->get_PercentComplete(&percent); FAILED(hr))
            return hr;
        return task->put_PercentComplete(SteppedPercent(percent, up, context.shared.options.showPercentDoneAsImage));
    }
    if (column == L"Priority") {
        RuxPriority priority = prNone;
        if (HRESULT hr = task->get_Priority(&priority); FAILED(hr))
            return hr;
        const LONG value = priority;
        // Priority wraps within 0 to 9: 9 stepped up gives 0, and 0 stepped down gives 9.
        const LONG next = up ? (value >= 9 ? 0 : value + 1) : (value <= 0 ? 9 : value - 1);
        return task->put_Priority(static_cast<RuxPriority>(next));
    }
    return S_OK;
}

// The row must hold a task, since the task pointer is used without a check; OnSheetKeyDown calls
// this only for rows from 1 to the row count.
HRESULT TaskKey(SheetContext& context, const RunTaskCommand& run, short key, short shift, LONG col, LONG row,
                bool editing)
{
    IGrid* sheet = context.sheet;
    ITask* task = context.rows.TaskAt(row);
    CellTypeConstants type = CellTypeEdit;
    // The cell type is read from the operation cell, so column and row must be set before
    // get_CellType.
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = sheet->get_CellType(&type);
    if (FAILED(hr))
        return hr;
    const std::wstring column = ColumnIdAt(sheet, col);
    // Sets the column again, so the calls below start from the key's own column whatever
    // ColumnIdAt did to it.
    sheet->put_Col(col);
    if (key == VK_RETURN || key == VK_F2) {
        // Enter in an open cell is the sheet's to end the edit, and the edit's end moves on from the
        // edited cell: a move now would end it on the cell below, writing the text into the next task.
        if (editing)
            return S_OK;
        // An owner-drawn name cell is edited by the host's command, and a plain edit cell opens in
        // place. On other cell types Enter moves on and F2 does nothing more.
        if (column == L"Task Name" && type == CellTypeOwnerDrawn)
            run(&IActionHandler::OnTaskEditTabletTask);
        else if (type == CellTypeEdit)
            return sheet->put_EditMode(VARIANT_TRUE);
        else if (key == VK_RETURN)
            return MoveAfterEdit(context, col, row);
        return S_OK;
    }
    if (key == VK_DELETE && !editing) {
        run(&IActionHandler::OnTaskDelete);
        return S_OK;
    }
    // Keypad plus works while a cell is edited too; minus only outside.
    if (key == VK_ADD || (key == VK_SUBTRACT && !editing))
        return StepCell(context, column, task, key == VK_ADD);
    // The key codes of the digit keys equal the digit characters, so Ctrl+7 gives 7 after the
    // subtraction. Testing the Ctrl bit alone lets Shift or Alt be held as well.
    if (key >= L'0' && key <= L'9' && (shift & kCtrl) != 0 && !editing) {
        sheet->put_Col(ColumnOf(sheet, L"Priority"));
        return task->put_Priority(static_cast<RuxPriority>(key - L'0'));
    }
    return S_OK;
}

} // namespace

// The returned callback holds the context by reference, so the context must outlive it.
RunTaskCommand HostTaskCommands(SheetContext& context)
{
    return [&context](TaskCommand command) {
        CComPtr<IActionHandler> actions;
        if (context.shared.application != nullptr &&
            SUCCEEDED(
                context.shared.application->QueryInterface(IActionHandler::iid, reinterpret_cast<void**>(&actions))) &&
            actions != nullptr)
            (actions->*command)();
    };
}

HRESULT OnSheetKeyDown(SheetContext& context, const RunTaskCommand& run, short key, short shift)
{
    if (context.sortable || context.sheet == nullptr)
        return S_OK;
    IGrid* sheet = context.sheet;
    CellPositionScope keep(sheet);
    LONG row = 0;
    LONG col = 0;
    VARIANT_BOOL editMode = VARIANT_FALSE;
    HRESULT hr = sheet->get_ActiveRow(&row);
    if (SUCCEEDED(hr))
        hr = sheet->get_ActiveCol(&col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = sheet->get_EditMode(&editMode);
    if (FAILED(hr))
        return hr;
    // This keeps the state from before the key: F2 opens the cell just below, yet TaskKey still
    // gets the earlier state.
    bool editing = editMode == VARIANT_TRUE;
    if (key == VK_F2) {
        // The cell opens with its text not selected, on any row.
        if (FAILED(hr = sheet->put_EditModeReplace(VARIANT_FALSE)) || FAILED(hr = sheet->put_EditMode(VARIANT_TRUE)))
            return hr;
    }
    const LONG count = context.rows.Count();
    const bool hasTask = row >= 1 && row <= count;
    // The whole mask is compared, so Ctrl held in addition moves no task.
    if (shift == (kShift | kAlt) && !editing)
        MoveTaskKey(run, key, row, count, hasTask);
    if (hasTask && FAILED(hr = TaskKey(context, run, key, shift, col, row, editing)))
        return hr;
    // Insert stands outside the hasTask check, so it also works on an empty sheet or the blank
    // row.
    if (key == VK_INSERT && !editing)
        run(&IActionHandler::OnTaskNew);
    return S_OK;
}

HRESULT OnFillSelectedTasks(SheetContext& context, IEnumTasks* selected)
{
    if (context.sortable || context.sheet == nullptr || selected == nullptr)
        return S_OK;
    LONG first = 0;
    LONG last = 0;
    HRESULT hr = context.sheet->get_SelBlockRow(&first);
    if (SUCCEEDED(hr))
        hr = context.sheet->get_SelBlockRow2(&last);
    if (FAILED(hr))
        return hr;
    // Limits the block to the task rows: 0 to 500 with three tasks becomes 1 to 3. Without tasks
    // last is at most 0, and the loop does not run.
    first = std::max<LONG>(first, 1);
    last = std::min(last, context.rows.Count());
    // A row without a task is skipped, while a failed Add ends the filling with the earlier tasks
    // already added.
    for (LONG row = first; row <= last; ++row)
        if (ITask* task = context.rows.TaskAt(row); task != nullptr && FAILED(hr = selected->Add(task)))
            return hr;
    return S_OK;
}

// S_FALSE means there is no task to report; *taskId then keeps the caller's value.
HRESULT OnFillSelectedTaskID(SheetContext& context, LONG* taskId)
{
    if (taskId == nullptr)
        return E_POINTER;
    if (context.sortable || context.sheet == nullptr)
        return S_FALSE;
    LONG row = 0;
    if (HRESULT hr = context.sheet->get_ActiveRow(&row); FAILED(hr))
        return hr;
    ITask* task = context.rows.TaskAt(row);
    if (task == nullptr)
        return S_FALSE;
    return task->get_ID(taskId);
}

} // namespace rux::taskscope
