/*
 * Reads and changes sheet columns by moving the sheet's operation cell to the column and then
 * asking or writing there, and turns field texts into lists. Functions that move that cell open a
 * CellPositionScope first. Columns are addressed by identifier, not by number.
 */
#include "addins/taskscope/commands/ColumnCommands.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwctype>

namespace rux::taskscope {

namespace {

bool IsEditCellWithColumnId(IGrid* sheet, LONG col, LONG row)
{
    // Opened before put_Col and put_Row move the operation cell, which get_ColID and get_CellType
    // then read.
    CellPositionScope keep(sheet);
    CComBSTR id;
    CellTypeConstants type = CellTypeStaticText;
    if (FAILED(sheet->put_Col(col)) || FAILED(sheet->put_Row(row)) || FAILED(sheet->get_ColID(&id)) ||
        FAILED(sheet->get_CellType(&type)))
        return false;
    return id.Length() > 0 && type == CellTypeEdit;
}

// Two indexes close in from both ends; for a text of blanks only they meet and the result is
// empty.
std::wstring Trimmed(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

bool IsActiveCellEditable(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    if (sheet == nullptr)
        return false;
    LONG col = 0;
    LONG row = 0;
    if (FAILED(sheet->get_ActiveCol(&col)) || FAILED(sheet->get_ActiveRow(&row)))
        return false;
    // With 3 tasks, rows 1 to 3 are judged by their cell, row 4 passes in the name column only,
    // and rows 0 and 5 are refused.
    const LONG count = context.rows.Count();
    if (row >= 1 && row <= count)
        return IsEditCellWithColumnId(sheet, col, row);
    if (row == count + 1)
        return col == ColumnOf(sheet, L"Task Name");
    return false;
}

namespace {

// Puts the operation column to the column of that identifier and reads whether it is hidden.
HRESULT GoToColumn(IGrid* sheet, const wchar_t* columnId, VARIANT_BOOL* hidden)
{
    LONG col = -1;
    HRESULT hr = sheet->GetColFromID(CComBSTR(columnId), &col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->get_ColHidden(hidden);
    return hr;
}

} // namespace

HRESULT ToggleColumn(IGrid* sheet, const wchar_t* columnId)
{
    CellPositionScope keep(sheet);
    VARIANT_BOOL hidden = VARIANT_FALSE;
    HRESULT hr = GoToColumn(sheet, columnId, &hidden);
    if (SUCCEEDED(hr))
        hr = sheet->put_ColHidden(hidden == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
    return hr;
}

HRESULT IsColumnShown(IGrid* sheet, const wchar_t* columnId, bool* shown)
{
    CellPositionScope keep(sheet);
    VARIANT_BOOL hidden = VARIANT_FALSE;
    const HRESULT hr = GoToColumn(sheet, columnId, &hidden);
    // On failure the caller's value is left as it was, so the result has to be checked before it
    // is used.
    if (SUCCEEDED(hr))
        *shown = hidden != VARIANT_TRUE;
    return hr;
}

HRESULT GetColumnFieldText(SheetContext& context, const std::wstring& columnId, std::wstring& text)
{
    const auto found = context.columnFields.find(columnId);
    if (found == context.columnFields.end() || !context.grids)
        return E_FAIL;
    CComPtr<IFields> fields;
    CComPtr<IField> field;
    CComBSTR value;
    HRESULT hr = context.grids->get_Fields(&fields);
    // A call may succeed and still give no object; that counts as E_FAIL, so no null pointer is
    // followed.
    if (SUCCEEDED(hr))
        hr = fields ? fields->FindFieldByID(found->second, &field) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = field ? field->get_Text(&value) : E_FAIL;
    if (SUCCEEDED(hr))
        text = value.m_str ? std::wstring(value.m_str, value.Length()) : std::wstring();
    return hr;
}

void SplitListText(const std::wstring& text, std::vector<std::wstring>& list)
{
    std::size_t start = 0;
    // For "a, ,b" the pieces start at 0, 2 and 4; the blank one is dropped, and start becomes 6,
    // past the size of 5, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (std::wstring piece = Trimmed(text.substr(start, end - start)); !piece.empty())
            list.push_back(std::move(piece));
        start = end + 1;
    }
}

} // namespace rux::taskscope
