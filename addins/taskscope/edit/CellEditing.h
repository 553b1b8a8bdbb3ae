#pragma once
// Typing into the project view's cells: which cells may be edited, what a cell
// does as it enters and leaves edit mode (its text is written into the row's
// task, a name under the last row becomes a new task) and where the active
// cell goes after an edit. Each cell written back is one undo step.

#include "addins/taskscope/edit/EditState.h"
#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// Whether a column may be edited on the row of a task with shown subtasks.
bool IsGroupColumnEditable(const std::wstring& column, const ViewOptions& options);
// Whether the cell may be edited: task rows by their kind and the options, the blank row's name only.
bool IsCellEditable(SheetContext& context, LONG col, LONG row);

HRESULT OnBeforeEditMode(SheetContext& context, LONG col, LONG row, VARIANT* cancel);
// mode 1: the cell enters edit mode; 0: it leaves it. A task's cell left with its text changed is written
// back into the task, and shows what the task holds however it was left. An edit ended by Enter or a
// click moves the active cell on, one ended by Tab or an arrow leaves the move to the sheet, and Escape
// cancels it: nothing is written and the active cell stays. A refused text is named in the program's
// message pane, until the next edit writes, and keeps the active cell on its cell however the edit ended.
HRESULT OnEditMode(SheetContext& context, EditState& state, LONG col, LONG row, short mode, bool changeMade);
// The text of the cell's editor changed: what was typed is kept for the write-back, which reads it where
// the cell shows a typed number rounded.
void OnEditorTextChanged(SheetContext& context, EditState& state, LONG col, LONG row);
// Moves the active cell to the new cell; a move away from a cell whose text was just refused is cancelled.
HRESULT OnLeaveCell(SheetContext& context, EditState& state, LONG col, LONG row, LONG newCol, LONG newRow,
                    VARIANT_BOOL* cancel = nullptr);
// A key or a press of the pointer told of by the sheet: the refused cell is no longer held, except for
// the key that ended the refused edit, which the sheet tells of after the edit and before its move.
void OnKeyAfterEdit(EditState& state, short key);
void ForgetKeptCell(EditState& state);
// Moves the active cell on after an edit by the sheet's Enter action: down to the next shown row, or right.
HRESULT MoveAfterEdit(SheetContext& context, LONG col, LONG row);

} // namespace rux::taskscope
