#pragma once
// The length a note may have: as much as one text of a document holds, so
// that a note kept is one the document reads back. A longer note is refused
// where it is entered, with a message that names the limit.

#include <string>
#include <string_view>

namespace rux::pane {

// The message for a note longer than a document holds.
std::wstring NoteTooLongText();

// True when the note fits; otherwise tells the user so and gives false.
bool AcceptNoteLength(std::wstring_view note);

} // namespace rux::pane
