/*
 * Fills the two reader callbacks with the ink decoder and the RTF inserter, reducing each result
 * to a bool: the decoder's error text is dropped and only the insertion's ok flag is kept.
 */
#include "app/taskui/printnotes/LayerNoteReaders.h"

#include "platform/ink/isf/InkText.h"
#include "platform/richedit/rtf/RtfReader.h"

namespace rux::printnotes {

NoteReaders LayerNoteReaders()
{
    NoteReaders readers;
    readers.decodeInk = [](std::wstring_view text, std::vector<ink::InkStroke>* strokes) {
        std::string error;
        return ink::DecodeInkText(text, strokes, &error);
    };
    readers.insertNote = [](std::string_view note, QTextCursor& cursor) {
        return richedit::InsertRtf(note, cursor).ok;
    };
    return readers;
}

} // namespace rux::printnotes
