#pragma once
// Which tab of the task note pane a loaded note opens on: the ink tab or the
// text tab, from the application's pen mode and whether the note holds text
// and ink.

#include <string>

namespace rux::notes {

enum class NoteTab { Ink = 0, Text = 1 };

// The ink text of an empty ink surface, as the task attributes hold it.
inline constexpr const wchar_t* kEmptyInk = L"AAUcA4CABA==";

// True for no ink text and for the empty ink.
bool IsEmptyInkText(const std::wstring& ink);

// Pen mode: the ink tab unless there is text and no ink. Mouse mode: the text
// tab unless there is ink and no text.
NoteTab ChooseNoteTab(bool penMode, bool hasText, bool hasInk);

} // namespace rux::notes
