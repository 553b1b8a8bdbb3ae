#pragma once
// The word the project view says when a cell refuses what was typed into it:
// the column's caption as the sheet shows it, the refused text and why, in the
// message pane of the program's window, kept until the next edit is committed.

#include "addins/taskscope/edit/EditState.h"
#include "addins/taskscope/sheet/SheetContext.h"

#include <string>

namespace rux::taskscope {

// Why a cell's text was not taken: the key of the message that says so, and the text it names.
struct CellRefusal {
    const wchar_t* messageKey = nullptr;
    std::wstring text;

    explicit operator bool() const { return messageKey != nullptr; }
};

// The message, translated, with the caption of the sheet's column col and the refused text filled in.
std::wstring RefusalWord(SheetContext& context, LONG col, const CellRefusal& refusal);
// Shows the word and keeps it in the state until ClearRefusal.
void SayRefusal(SheetContext& context, EditState& state, LONG col, const CellRefusal& refusal);
// Takes back a word the view put into the message pane; a text another part of the program put there stays.
void ClearRefusal(SheetContext& context, EditState& state);

} // namespace rux::taskscope
