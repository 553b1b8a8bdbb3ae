/*
 * Turns a double click on a task row into an action chosen by the column's identifier: a command
 * of the main program, or a direct change to the task's percent or priority. OnDoubleClick first
 * moves the sheet's operation cell to the clicked cell; StepPercent and StepPriority rely on that
 * position when they read the picture shown there.
 */
#include "addins/taskscope/commands/DoubleClick.h"

#include "addins/taskscope/commands/HostActions.h"
#include "addins/taskscope/formatting/CellValues.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "common/text/PercentChoices.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

using rux::common::kPercentChoiceCount;
using rux::common::PercentChoiceToValue;

namespace rux::taskscope {

namespace {

// Without an action handler nothing happens, and the command's result is dropped.
void RunHostCommand(SheetContext& context, HRESULT (IActionHandler::*command)())
{
    if (CComPtr<IActionHandler> handler = ActionHandlerOf(context.shared.application))
        (handler.p->*command)();
}

HRESULT StepPercent(SheetContext& context, ITask* task)
{
    VARIANT_BOOL group = VARIANT_FALSE;
    // One exit for two cases: a failed call returns its error, and a task with visible subtasks
    // returns success unchanged.
    if (HRESULT hr = task->get_HasNonFilteredSubtasks(&group); FAILED(hr) || group == VARIANT_TRUE)
        return hr;
    if (!context.shared.options.showPercentDoneAsImage)
        return S_OK;
    CComPtr<IDispatch> picture;
    if (HRESULT hr = context.sheet->get_TypePictPicture(&picture); FAILED(hr))
        return hr;
    // The step starts from the picture in the cell, not from the task's stored percentage.
    const int next = NextPercentChoice(PercentPictureToChoice(context.shared.pictures, picture));
    return task->put_PercentComplete(PercentChoiceToValue(next));
}

HRESULT StepPriority(SheetContext& context, ITask* task)
{
    if (!context.shared.options.showPriorityAsImage)
        return S_OK;
    // A task without priority has an empty text cell, whatever picture the cell kept.
    CellTypeConstants type = CellTypeStaticText;
    CComPtr<IDispatch> picture;
    if (HRESULT hr = context.sheet->get_CellType(&type); FAILED(hr))
        return hr;
    // For a cell that is not a picture, the picture stays null and is looked up as such.
    if (type == CellTypePicture)
        if (HRESULT hr = context.sheet->get_TypePictPicture(&picture); FAILED(hr))
            return hr;
    const LONG value = PriorityPictureToValue(context.shared.pictures, picture);
    // Steps up by one and wraps: 3 becomes 4, 9 becomes 0.
    return task->put_Priority(static_cast<RuxPriority>(value == 9 ? 0 : value + 1));
}

} // namespace

int NextPercentChoice(int choice)
{
    if (choice < 0)
        return 0;
    // Even choices move two on, odd ones to the next even choice: 4 and 5 both give 6. From 8 the
    // sum is 10, past the last choice, so it returns to 0.
    const int next = choice % 2 == 0 ? choice + 2 : choice + 1;
    return next >= kPercentChoiceCount ? 0 : next;
}

HRESULT OnDoubleClick(SheetContext& context, LONG col, LONG row)
{
    IGrid* sheet = context.sheet;
    ITask* task = context.rows.TaskAt(row);
    if (sheet == nullptr || task == nullptr || row < 1)
        return S_OK;
    CellPositionScope keep(sheet);
    CComBSTR columnId;
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr))
        hr = sheet->get_ColID(&columnId);
    if (FAILED(hr))
        return hr;
    const std::wstring id = columnId.m_str ? std::wstring(columnId.m_str, columnId.Length()) : std::wstring();
    if (id == L"Task Name") {
        // An owner-drawn name cell opens the ink editor; other cell types open the properties.
        CellTypeConstants type = CellTypeEdit;
        if (FAILED(hr = sheet->get_CellType(&type)))
            return hr;
        RunHostCommand(context, type == CellTypeOwnerDrawn ? &IActionHandler::OnTaskEditTabletTask
                                                           : &IActionHandler::OnTaskProperties);
    } else if (id == L"Percent Done") {
        return StepPercent(context, task);
    } else if (id == L"Priority") {
        return StepPriority(context, task);
    } else if (id == L"Note") {
        // A task without a note ignores the click; the attachment command below has no such test.
        if (HasTaskNote(task))
            RunHostCommand(context, &IActionHandler::OnTaskNotesDblClick);
    } else if (id == L"Attachments") {
        RunHostCommand(context, &IActionHandler::OnTaskAttachmentDblClick);
    }
    return S_OK;
}

} // namespace rux::taskscope
