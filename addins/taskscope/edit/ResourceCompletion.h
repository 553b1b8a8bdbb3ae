#pragma once
// Completing resource names in a Resources cell: the first change in the
// sheet's in-cell editor opens the list of the document's resource names,
// later changes offer the names that begin with the word at the caret, and the
// page and arrow keys put the name the list moves to in place of that word, as
// a click on a name in the list puts that name.

#include "addins/taskscope/edit/EditState.h"
#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// The window class of the sheet's in-cell editor: only that editor opens the list.
inline constexpr const wchar_t* kSheetEditorClass = L"SPR32AU70EditHScroll";

// S_FALSE when the list window could not be made.
HRESULT OnEditChange(SheetContext& context, EditState& state, LONG col, LONG row);
// *handled is VARIANT_TRUE when the open list used the key.
HRESULT OnHandleKeyDown(SheetContext& context, EditState& state, short key, VARIANT_BOOL* handled);
// Loads the list with every resource name of the document, sorted; a failing call ends the loading unsorted.
void FillResourceList(SheetContext& context, DropListWnd& list);

} // namespace rux::taskscope
