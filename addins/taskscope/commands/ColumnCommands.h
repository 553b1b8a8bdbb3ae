#pragma once
// The column commands of the project view's context menu: showing and hiding
// a data column, whether the active cell may become a list, and the field
// texts that lists are made of.

#include "addins/taskscope/sheet/SheetContext.h"

#include <string>
#include <vector>

namespace rux::taskscope {

// Whether the active cell may become a list: an edit cell of a data column on
// a task row, or the name cell of the blank row. False when a call fails.
bool IsActiveCellEditable(SheetContext& context);

// Hides the column of that identifier when it is shown and shows it when it is hidden.
HRESULT ToggleColumn(IGrid* sheet, const wchar_t* columnId);
// Whether the column is shown; the sheet's failure when it cannot be told.
HRESULT IsColumnShown(IGrid* sheet, const wchar_t* columnId, bool* shown);

// The text of the field whose caption the column shows (its comma-separated
// choices for a text field); E_FAIL for a column without a field.
HRESULT GetColumnFieldText(SheetContext& context, const std::wstring& columnId, std::wstring& text);
// Appends the comma-separated pieces of the text, trimmed, leaving out empty ones.
void SplitListText(const std::wstring& text, std::vector<std::wstring>& list);

} // namespace rux::taskscope
