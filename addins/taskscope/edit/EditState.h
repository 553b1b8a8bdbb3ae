#pragma once
// What the project view keeps between the events of a cell edit: the
// completion list of a Resources cell and the in-cell editor it serves.

#include "addins/taskscope/edit/DropListWnd.h"

#include <string>

namespace rux::taskscope {

struct EditState {
    DropListWnd list;
    HWND editWindow = nullptr; // the in-cell editor the list serves
    bool listClosed = true;    // no list is open
    bool navigating = false;   // a navigation key is putting a name into the cell
    std::wstring itemText;     // the cell text at the last change
    short lastKey = 0;         // the last key offered to the sheet while a cell is open: what ended its edit
};

// Hides and destroys the completion list when it is open and forgets its editor.
void CloseCompletionList(EditState& state);

} // namespace rux::taskscope
