#pragma once
// The readers the printed notes use in the program: the ink layer's reader of
// stored ink and the rich-text layer's reader of note text.

#include "app/taskui/printnotes/PrintNotesDocument.h"

namespace rux::printnotes {

NoteReaders LayerNoteReaders();

} // namespace rux::printnotes
