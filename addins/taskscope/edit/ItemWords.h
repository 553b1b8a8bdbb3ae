#pragma once
// The word around the caret in a Resources cell's text: names are separated by
// ";", and a blank also ends a word, so a name of several words completes word
// by word.

#include <string>

namespace rux::taskscope {

// Backwards from the position (at most the last character): the place of the
// first ";" (after it when skipSeparator), the place after the first blank, or 0.
long FindItemStart(const std::wstring& text, long position, bool skipSeparator);
// Forwards from the position: the place of the first blank or ";", or the text's length.
long FindItemEnd(const std::wstring& text, long position);

} // namespace rux::taskscope
