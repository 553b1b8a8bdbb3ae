#pragma once
// Writes a QTextDocument (or a part of it) as RTF in the subset the reader
// takes back: fonts, sizes, colours, bold, italic, underline, alignment,
// bullets and numbering, tables, pictures (PNG), hyperlink fields and
// page-number and page-count fields. An empty document writes "{\rtf\ansi}".

#include <string>

class QTextDocument;
class QTextCursor;

namespace rux::richedit {

std::string WriteRtf(const QTextDocument& document);
// The selection of cursor as an RTF document of its own (the clipboard's copy).
std::string WriteRtfSelection(const QTextCursor& cursor);

} // namespace rux::richedit
