#pragma once
// A built-in linguistic order for when no collation of the user's locale is
// installed: punctuation before digits before letters, letters compared
// without accents and case first, then by accent, then lower case before
// upper case ("a" < "A" < "b"). Accents are known for the Latin letters of
// U+00C0..U+017F.

#include <string_view>

namespace rux {

int CollateLatin(std::wstring_view left, std::wstring_view right, bool ignoreCase);

// Simple lower-case mapping of one character, by the Unicode tables.
wchar_t FoldCase(wchar_t c);

} // namespace rux
