#pragma once
// What the project view keeps between the events of a cell edit: the
// completion list of a Resources cell and the in-cell editor it serves, the
// text typed so far, and the word said about a refused text with the cell the
// refusal keeps active.

#include "addins/taskscope/edit/DropListWnd.h"

#include <string>

namespace rux::taskscope {

struct EditState {
    DropListWnd list;
    HWND editWindow = nullptr; // the in-cell editor the list serves
    bool listClosed = true;    // no list is open
    bool navigating = false;   // a navigation key is putting a name into the cell
    std::wstring itemText;     // the cell text at the last change
    // The editor's text as typed at its last change, and the cell typed in: a number cell shows a typed
    // number rounded, so the write-back reads what was typed. typedRow is 0 while nothing was typed.
    std::wstring typedText;
    LONG typedCol = 0;
    LONG typedRow = 0;
    short lastKey = 0;        // the last key offered to the sheet while a cell is open: what ended its edit
    std::wstring refusalWord; // the word shown about the last refused text; empty when none is shown
    // A refused cell stays active: the sheet's own move that follows the refusal (Tab, an arrow, a click)
    // is held back once. keepKey is the key that ended the edit, whose own KeyDown still follows it.
    LONG keepCol = 0;
    LONG keepRow = 0;
    short keepKey = 0;
    // The mouse button is down on the sheet: an edit ended with no key then ends by a click, which moves on,
    // else by a command, which moves nothing, so that nothing is held back.
    bool pointerDown = false;
};

// Hides and destroys the completion list when it is open and forgets its editor.
void CloseCompletionList(EditState& state);

} // namespace rux::taskscope
