/*
 * Writes one task's values into its row of the sheet and tells whether the task has a note or
 * attachments. Most writers first move the sheet's operation cell to the target, since the type,
 * text and picture calls name no cell and act on that one. Percent and priority store the plain
 * number first and then give the cell its shown form, chosen by the view options. A value that
 * cannot be read from the task leaves the cell untouched and still returns S_OK, while a failing
 * sheet call returns its error.
 */
#include "addins/taskscope/formatting/CellValues.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/ColumnLookup.h"
#include "common/text/PercentChoices.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

using rux::common::PercentValueToChoice;

namespace rux::taskscope {

namespace {

// Compared with the stored attribute as text, character for character; nothing here decodes it.
constexpr const wchar_t* kEmptyInkNote = L"AAUcA4CABA==";

// Puts the operation cell to the column of that ID and the row.
HRESULT GoToCell(IGrid* sheet, const wchar_t* columnId, LONG row, LONG& column)
{
    // An unknown column ID fails before the operation cell moves. If only the row is refused, the
    // column has already changed.
    HRESULT hr = LookUpColumn(sheet, columnId, &column);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col(column);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    return hr;
}

// The type and decimals go to the operation cell but the value to the column and row given, so
// GoToCell must have succeeded for that same cell beforehand.
HRESULT PutNumber(IGrid* sheet, LONG column, LONG row, LONG value)
{
    HRESULT hr = sheet->put_CellType(CellTypeNumber);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeNumberDecPlaces(0);
    if (SUCCEEDED(hr))
        hr = sheet->SetInteger(column, row, value);
    return hr;
}

HRESULT PutEmptyStatic(IGrid* sheet)
{
    const HRESULT hr = sheet->put_CellType(CellTypeStaticText);
    return FAILED(hr) ? hr : sheet->put_Text(CComBSTR(L""));
}

HRESULT PutPicture(IGrid* sheet, IDispatch* picture)
{
    HRESULT hr = sheet->put_CellType(CellTypePicture);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypePictCenter(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypePictPicture(picture);
    return hr;
}

// An index outside the list, as after an incomplete load, gives null, which PutPicture hands on to
// the sheet.
IDispatch* Entry(const std::vector<CComPtr<IDispatch>>& list, LONG index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].p : nullptr;
}

HRESULT PutPercentSpin(IGrid* sheet, LONG percent)
{
    // The text carries its own percent sign: 45 is put as "45%".
    const std::wstring text = std::to_wstring(percent) + L"%";
    HRESULT hr = sheet->put_CellType(CellTypePercent);
    if (SUCCEEDED(hr))
        hr = sheet->put_Text(CComBSTR(text.c_str()));
    if (SUCCEEDED(hr))
        hr = sheet->put_TypePercentDecPlaces(0);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypePercentMin(0);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypePercentMax(100);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeSpin(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeSpinInc(1);
    return hr;
}

// Sets no cell type itself: it relies on PutNumber having just made the operation cell a number
// cell.
HRESULT PutPrioritySpin(IGrid* sheet, LONG priority)
{
    HRESULT hr = sheet->put_TypeNumberMin(0);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeNumberMax(9);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeSpin(VARIANT_TRUE);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeSpinInc(1);
    if (SUCCEEDED(hr))
        hr = sheet->put_TypeNumberDecPlaces(0);
    if (SUCCEEDED(hr))
        hr = sheet->put_Text(CComBSTR(std::to_wstring(priority).c_str()));
    return hr;
}

bool IsEmpty(BSTR text)
{
    return text == nullptr || text[0] == 0;
}

} // namespace

namespace {

// Moves the operation cell and does not put it back; the public functions differ in whether they
// wrap this in a CellPositionScope and in asLeaf.
HRESULT FillPercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                            LONG row, bool asLeaf)
{
    LONG percent = 0;
    if (sheet == nullptr || task == nullptr || FAILED(task->get_PercentComplete(&percent)))
        return S_OK;
    LONG column = 0;
    HRESULT hr = GoToCell(sheet, L"Percent Done", row, column);
    if (SUCCEEDED(hr))
        hr = PutNumber(sheet, column, row, percent);
    if (FAILED(hr))
        return hr;
    VARIANT_BOOL summary = VARIANT_FALSE;
    // With asLeaf the task is not asked at all, as it would still report the subtask that is
    // leaving. If the question fails, the cell is filled as for a task without subtasks.
    if (!asLeaf && SUCCEEDED(task->get_HasNonFilteredSubtasks(&summary)) && summary)
        return PutEmptyStatic(sheet);
    if (options.showPercentDoneAsImage)
        return PutPicture(sheet, Entry(pictures.percent, PercentValueToChoice(percent)));
    return PutPercentSpin(sheet, percent);
}

} // namespace

HRESULT SetPercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                           LONG row)
{
    // Lives until the function returns, so it spans every move made by the fill.
    CellPositionScope keep(sheet);
    return FillPercentDoneCell(sheet, options, pictures, task, row, false);
}

HRESULT WritePercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                             LONG row)
{
    return FillPercentDoneCell(sheet, options, pictures, task, row, false);
}

HRESULT SetLeafPercentDoneCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task,
                               LONG row)
{
    CellPositionScope keep(sheet);
    return FillPercentDoneCell(sheet, options, pictures, task, row, true);
}

HRESULT SetPriorityCell(IGrid* sheet, const ViewOptions& options, const CellPictures& pictures, ITask* task, LONG row)
{
    RuxPriority priority = prNone;
    if (sheet == nullptr || task == nullptr || FAILED(task->get_Priority(&priority)))
        return S_OK;
    LONG column = 0;
    HRESULT hr = GoToCell(sheet, L"Priority", row, column);
    if (SUCCEEDED(hr))
        hr = PutNumber(sheet, column, row, priority);
    if (FAILED(hr))
        return hr;
    // Tested before prNone, so priority 0 shows as a spin cell with 0 in number form and as an
    // empty cell in image form.
    if (!options.showPriorityAsImage)
        return PutPrioritySpin(sheet, priority);
    if (priority == prNone)
        return PutEmptyStatic(sheet);
    // The priority is itself the index: priority 4 takes entry 4, picture 214.
    return PutPicture(sheet, Entry(pictures.priority, priority));
}

HRESULT SetCostCell(IGrid* sheet, const RowList& rows, ITask* task)
{
    const LONG row = rows.RowOf(task);
    if (sheet == nullptr || row < 0)
        return S_OK;
    double fixed = 0;
    double variable = 0;
    if (FAILED(task->GetCost(&fixed, &variable)))
        return S_OK;
    LONG column = 0;
    if (HRESULT hr = LookUpColumn(sheet, L"Cost", &column); FAILED(hr))
        return hr;
    // SetFloat names its cell, so the operation cell is neither moved nor needs keeping. A fixed
    // cost of 100 and a variable one of 25.5 give 125.5.
    return sheet->SetFloat(column, row, fixed + variable);
}

// Leaves the operation cell on the marker's cell, so a caller that needs the old position must
// keep it.
HRESULT SetMarkerCell(IGrid* sheet, const wchar_t* columnId, LONG row, bool shown, IDispatch* marker)
{
    if (sheet == nullptr)
        return S_OK;
    LONG column = 0;
    if (HRESULT hr = GoToCell(sheet, columnId, row, column); FAILED(hr))
        return hr;
    return shown ? PutPicture(sheet, marker) : PutEmptyStatic(sheet);
}

bool HasTaskNote(ITask* task)
{
    if (task == nullptr)
        return false;
    CComBSTR notes;
    // A text note settles it; the ink attribute is read only when the text is empty or cannot be
    // read.
    if (SUCCEEDED(task->get_Notes(&notes)) && !IsEmpty(notes))
        return true;
    CComPtr<IAttributes> attributes;
    CComBSTR ink;
    if (FAILED(task->get_Attributes(&attributes)) || !attributes ||
        FAILED(attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &ink)))
        return false;
    return !IsEmpty(ink) && std::wstring(ink.m_str) != kEmptyInkNote;
}

bool HasTaskAttachments(ITask* task)
{
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    if (task == nullptr || FAILED(task->get_Attachments(&attachments)) || !attachments ||
        FAILED(attachments->get_Count(&count)))
        return false;
    return count > 0;
}

} // namespace rux::taskscope
