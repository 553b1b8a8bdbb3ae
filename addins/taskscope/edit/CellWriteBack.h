#pragma once
// Writing what was typed into a task row's cell back into its task, through
// the task's setters (each records its own undo step). The sheet is brought in
// step by the document events the setters raise.

#include "addins/taskscope/edit/CellRefusal.h"
#include "addins/taskscope/sheet/SheetContext.h"

#include <optional>
#include <string>

namespace rux::taskscope {

// The identifier of a sheet column ("" for none); the operation column is left on it.
std::wstring ColumnIdAt(IGrid* sheet, LONG col);
// What a write-back did: a failing call's result, and why a text was refused.
struct CellWrite {
    HRESULT hr = S_OK;
    CellRefusal refusal;
};
// Reads the cell's text and writes it into the task by the column. A text
// that is not read whole as a number, date, duration, predecessor list or
// picture of the column, or a value the task refuses, leaves the task as it
// was and is named in the refusal. `typed` is the text typed in the cell's
// editor, when known: the percent and priority columns read it instead of the
// cell's text, which shows a typed fraction rounded.
CellWrite WriteBackCell(SheetContext& context, LONG col, LONG row, ITask* task,
                        const std::optional<std::wstring>& typed = std::nullopt);
// Writes the task's value of the column into its row's cell again, as the row's fill shows it: after an
// edit the cell shows what the task took, or what it kept when it took nothing.
void ShowTaskCell(SheetContext& context, const std::wstring& column, ITask* task);

} // namespace rux::taskscope
