#pragma once
// The version text a document was saved with.

namespace rux::shell {

// Whether the text is empty (blanks and tabs only) or wholly a decimal number,
// blanks and tabs around it allowed, below 2.5. The text is stored in the
// document, so its decimal mark is a point whatever the user's locale.
bool IsOldDocumentVersion(const wchar_t* text);

} // namespace rux::shell
