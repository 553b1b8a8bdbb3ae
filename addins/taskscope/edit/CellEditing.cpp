#include "addins/taskscope/edit/CellEditing.h"

#include "addins/taskscope/edit/CellEditStep.h"
#include "addins/taskscope/edit/CellRefusal.h"
#include "addins/taskscope/edit/CellWriteBack.h"
#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/VirtualKeys.h"

#include <optional>
#include <utility>

namespace rux::taskscope {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

bool IsLeafColumnEditable(const std::wstring& column, const ViewOptions& options)
{
    if (column == L"Percent Done")
        return !options.showPercentDoneAsImage;
    if (column == L"Priority")
        return !options.showPriorityAsImage;
    return column != L"Cost";
}

bool HasShownSubtasks(ITask* task)
{
    VARIANT_BOOL group = VARIANT_FALSE;
    task->get_HasNonFilteredSubtasks(&group);
    return group == VARIANT_TRUE;
}

HRESULT EnterEditMode(SheetContext& context, EditState& state, LONG col, LONG row, ITask* task)
{
    IGrid* sheet = context.sheet;
    const std::wstring column = ColumnIdAt(sheet, col);
    if (HRESULT hr = sheet->put_Col(col); FAILED(hr))
        return hr;
    if (HRESULT hr = sheet->put_Row(row); FAILED(hr))
        return hr;
    if (state.list.Visible())
        CloseCompletionList(state);
    if (column == L"Cost")
        return sheet->put_EditMode(VARIANT_FALSE);
    if (column == L"Task Name") {
        // The plain name is edited, not the tree text drawn in the cell.
        CComBSTR name;
        if (HRESULT hr = task->get_Name(&name); FAILED(hr))
            return hr;
        return sheet->put_Text(name);
    }
    return S_OK;
}

// A name typed under the last row becomes the last sibling of the task shown just above it;
// `added` is the new task, null when the name was empty.
HRESULT AddTaskFromBlankRow(SheetContext& context, LONG row, CComPtr<ITask>& added)
{
    IGrid* sheet = context.sheet;
    CComBSTR text;
    if (HRESULT hr = sheet->get_Text(&text); FAILED(hr))
        return hr;
    CComPtr<ITasks> siblings;
    const LONG above = FindPrevVisibleRow(sheet, row);
    ITask* aboveTask = above >= 1 ? context.rows.TaskAt(above) : nullptr;
    HRESULT hr = aboveTask != nullptr ? aboveTask->get_ParentTasks(&siblings) : context.tree->get_RootTasks(&siblings);
    if (SUCCEEDED(hr) && siblings == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return hr;
    if (text.Length() == 0)
        return S_OK;
    if (hr = sheet->put_Text(CComBSTR(L"")); FAILED(hr))
        return hr;
    return siblings->Add(-1, text, &added);
}

HRESULT AppendPickedResource(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    CellTypeConstants type = CellTypeEdit;
    if (HRESULT hr = sheet->get_CellType(&type); FAILED(hr) || type != CellTypeComboBox)
        return hr;
    CComBSTR picked;
    if (HRESULT hr = sheet->get_Text(&picked); FAILED(hr))
        return hr;
    // The names the cell held before it became a list are used once.
    std::wstring text = std::move(context.pendingResourcesText);
    context.pendingResourcesText.clear();
    if (picked.Length() > 0)
        text += (text.empty() ? L"" : L";") + Text(picked);
    return sheet->put_Text(CComBSTR(text.c_str()));
}

// Tab after a name typed in the blank row: the new task's row, filled while
// the task was added, takes the active cell in the name's column, so that the
// sheet's own move one cell to the right, which follows, stays in that row.
HRESULT KeepNewTaskRowActive(SheetContext& context, LONG col, ITask* added)
{
    const LONG row = added != nullptr ? context.rows.RowOf(added) : 0;
    return row >= 1 ? context.sheet->SetActiveCell(col, row) : S_OK;
}

// How a cell leaves edit mode. `leaving` is false when a mode other than 0
// runs the steps, which write back but neither create a task nor move on.
struct EditEnd {
    bool leaving = false;
    bool write = true; // false after Escape, or when the text was not changed
    bool move = true;  // false when the ending key moves on itself (Tab, the arrows) or cancels (Escape)
    bool byTab = false;
    short key = 0; // the key that ended the edit; 0 for a click or a command
};

// The key that ended the edit and whether the sheet saw the text change decide what a cell leaving
// edit mode writes and where the active cell goes.
EditEnd EndOfEditBy(short key, bool changeMade)
{
    EditEnd end;
    end.leaving = true;
    end.byTab = key == VK_TAB;
    end.key = key;
    const bool cancelled = key == VK_ESCAPE;
    end.write = changeMade && !cancelled;
    end.move = !cancelled && !end.byTab && key != VK_UP && key != VK_DOWN;
    return end;
}

// The text typed in the cell's editor, none when nothing was typed in that cell.
std::optional<std::wstring> TypedTextOf(const EditState& state, LONG col, LONG row)
{
    if (state.typedRow == 0 || state.typedCol != col || state.typedRow != row)
        return std::nullopt;
    return state.typedText;
}

void ForgetTypedText(EditState& state)
{
    state.typedText.clear();
    state.typedCol = 0;
    state.typedRow = 0;
}

CellWrite WriteTaskCell(SheetContext& context, const EditState& state, const std::wstring& column, LONG col, LONG row,
                        ITask* task)
{
    if (column == L"Resources")
        if (HRESULT hr = AppendPickedResource(context); FAILED(hr))
            return CellWrite{hr, {}};
    return WriteBackCell(context, col, row, task, TypedTextOf(state, col, row));
}

// A refused text leaves the active cell on its cell, however the edit ended: the sheet's own move after a
// Tab, an arrow or a click is held back once, and Enter's move is not made. A command moves nothing.
void KeepRefusedCellActive(EditState& state, LONG col, LONG row, const EditEnd& end)
{
    if (end.key == VK_RETURN || (end.key == 0 && !state.pointerDown))
        return;
    state.keepCol = col;
    state.keepRow = row;
    state.keepKey = end.key;
}

HRESULT Commit(SheetContext& context, EditState& state, LONG col, LONG row, const EditEnd& end)
{
    IGrid* sheet = context.sheet;
    const std::wstring column = ColumnIdAt(sheet, col);
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    if (SUCCEEDED(hr) && end.leaving)
        hr = sheet->put_EditModeReplace(VARIANT_TRUE);
    if (FAILED(hr))
        return hr;
    const LONG count = context.rows.Count();
    bool byTab = end.byTab;
    bool refused = false;
    if (ITask* task = row >= 1 && row <= count ? context.rows.TaskAt(row) : nullptr) {
        CellWrite written;
        if (end.write) {
            // The rows the step changed are written again as it ends, before the cell is shown.
            CellEditStep step(context.document);
            written = WriteTaskCell(context, state, column, col, row, task);
        }
        // Taken, refused or not written, the cell shows what the task holds.
        ShowTaskCell(context, column, task);
        refused = static_cast<bool>(written.refusal);
        if (refused)
            SayRefusal(context, state, col, written.refusal);
        else if (end.write)
            ClearRefusal(context, state);
        if (refused && end.leaving)
            KeepRefusedCellActive(state, col, row, end);
        if (FAILED(written.hr))
            return written.hr;
    } else if (row == count + 1) {
        // Entering edit mode creates nothing: a name stays in the cell until the cell is left.
        CComPtr<ITask> added;
        if (column == L"Task Name" && end.leaving && end.write)
            hr = AddTaskFromBlankRow(context, row, added);
        else if (column != L"Task Name")
            hr = sheet->put_Text(CComBSTR(L""));
        if (SUCCEEDED(hr) && end.leaving && byTab)
            hr = KeepNewTaskRowActive(context, col, added);
        if (FAILED(hr))
            return hr;
    } else {
        byTab = false;
    }
    if (!end.leaving || !end.move || byTab || refused)
        return S_OK;
    return MoveAfterEdit(context, col, row);
}

void PutBool(VARIANT* value, bool flag)
{
    if (value == nullptr)
        return;
    VariantClear(value);
    value->vt = VT_BOOL;
    value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

bool IsGroupColumnEditable(const std::wstring& column, const ViewOptions& options)
{
    if (column == L"Priority")
        return !options.showPriorityAsImage;
    for (const wchar_t* editable : {L"Task Name", L"Depend", L"Link", L"User1", L"User2", L"User3", L"User4"})
        if (column == editable)
            return true;
    return false;
}

bool IsCellEditable(SheetContext& context, LONG col, LONG row)
{
    if (col < 1 || row < 1 || context.sheet == nullptr)
        return false;
    const LONG count = context.rows.Count();
    if (row > count + 1)
        return false;
    const std::wstring column = ColumnIdAt(context.sheet, col);
    if (row == count + 1)
        return column == L"Task Name";
    ITask* task = context.rows.TaskAt(row);
    if (task == nullptr || column.empty())
        return false;
    const ViewOptions& options = context.shared.options;
    return HasShownSubtasks(task) ? IsGroupColumnEditable(column, options) : IsLeafColumnEditable(column, options);
}

HRESULT OnBeforeEditMode(SheetContext& context, LONG col, LONG row, VARIANT* cancel)
{
    if (context.sheet == nullptr)
        return S_OK;
    CellPositionScope keep(context.sheet);
    PutBool(cancel, true);
    PutBool(cancel, !IsCellEditable(context, col, row));
    return S_OK;
}

HRESULT OnEditMode(SheetContext& context, EditState& state, LONG col, LONG row, short mode, bool changeMade)
{
    if (context.sortable || context.sheet == nullptr)
        return S_OK;
    CellPositionScope keep(context.sheet);
    // Only a key pressed while the cell is open can end its edit.
    if (mode == 1) {
        state.lastKey = 0;
        ForgetKeptCell(state);
        ForgetTypedText(state);
    }
    if (mode == 1 && row >= 1 && row <= context.rows.Count())
        return EnterEditMode(context, state, col, row, context.rows.TaskAt(row));
    if (mode != 0)
        return Commit(context, state, col, row, EditEnd{});
    const HRESULT hr =
        Commit(context, state, col, row, EndOfEditBy(std::exchange(state.lastKey, short{0}), changeMade));
    ForgetTypedText(state);
    return hr;
}

void OnEditorTextChanged(SheetContext& context, EditState& state, LONG col, LONG row)
{
    if (context.sheet == nullptr)
        return;
    CellPositionScope keep(context.sheet);
    // The cell being edited reads as its editor's text.
    CComBSTR text;
    if (FAILED(context.sheet->put_Col(col)) || FAILED(context.sheet->put_Row(row)) ||
        FAILED(context.sheet->get_Text(&text)))
        return;
    state.typedText = Text(text);
    state.typedCol = col;
    state.typedRow = row;
}

HRESULT OnLeaveCell(SheetContext& context, EditState& state, LONG col, LONG row, LONG newCol, LONG newRow,
                    VARIANT_BOOL* cancel)
{
    if (context.sheet == nullptr)
        return S_OK;
    CellPositionScope keep(context.sheet);
    if (state.editWindow != nullptr && !state.listClosed)
        CloseCompletionList(state);
    IGrid* sheet = context.sheet;
    HRESULT hr = sheet->put_Col(col);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(row);
    CellTypeConstants type = CellTypeEdit;
    if (SUCCEEDED(hr))
        hr = sheet->get_CellType(&type);
    if (SUCCEEDED(hr) && type == CellTypeComboBox)
        hr = sheet->put_CellType(CellTypeEdit);
    if (FAILED(hr))
        return hr;
    const bool stay = state.keepCol == col && state.keepRow == row && cancel != nullptr;
    ForgetKeptCell(state);
    if (stay) {
        *cancel = VARIANT_TRUE;
        return S_OK;
    }
    return sheet->SetActiveCell(newCol, newRow);
}

void ForgetKeptCell(EditState& state)
{
    state.keepCol = 0;
    state.keepRow = 0;
    state.keepKey = 0;
}

void OnKeyAfterEdit(EditState& state, short key)
{
    // The key that ended a refused edit tells of itself after the edit; the move it makes is held back.
    if (state.keepKey != 0 && key == state.keepKey) {
        state.keepKey = 0;
        return;
    }
    ForgetKeptCell(state);
}

HRESULT MoveAfterEdit(SheetContext& context, LONG col, LONG row)
{
    IGrid* sheet = context.sheet;
    RuxEnterActionConstants action = MoveAlwaysDown;
    if (HRESULT hr = sheet->get_EnterActionMode(&action); FAILED(hr))
        return hr;
    if (action == MoveAlwaysRight)
        return sheet->SetActiveCell(col + 1, row);
    const LONG next = FindNextVisibleRow(sheet, row);
    return next >= 1 ? sheet->SetActiveCell(col, next) : S_OK;
}

} // namespace rux::taskscope
