/*
 * Picks a note's tab; the current mode's own tab wins when the note holds both kinds of content or
 * neither.
 */
#include "app/taskui/notes/NoteTabChoice.h"

namespace rux::notes {

bool IsEmptyInkText(const std::wstring& ink)
{
    return ink.empty() || ink == kEmptyInk;
}

NoteTab ChooseNoteTab(bool penMode, bool hasText, bool hasInk)
{
    if (penMode)
        return hasText && !hasInk ? NoteTab::Text : NoteTab::Ink;
    return !hasText && hasInk ? NoteTab::Ink : NoteTab::Text;
}

} // namespace rux::notes
