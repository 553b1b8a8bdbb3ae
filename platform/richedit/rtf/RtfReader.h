#pragma once
// Reads RTF into a QTextDocument: fonts, sizes, colours, bold, italic,
// underline, alignment, bullets and numbering, tables, pictures, hyperlink
// fields, page-number and page-count fields. Text that is not RTF is taken as
// plain text. Hostile input (nesting too deep, \bin or picture data too long,
// bad hex) is refused with a message naming the cause, and the document is
// left for the caller to fill with the bytes as plain text.

#include <string>
#include <string_view>

class QTextDocument;
class QTextCursor;

namespace rux::richedit {

// Bounds that keep a hostile file from exhausting the stack or memory.
struct RtfLimits {
    int maxGroupDepth = 200;
    std::size_t maxBinaryBytes = 64u << 20; // one \bin run or one picture's data
    std::size_t maxTotalBytes = 256u << 20; // the whole input
};

struct RtfReadResult {
    bool ok = true;
    // Why the input was refused, for the message and the log; empty when ok.
    std::wstring error;
};

// True when bytes begin as an RTF document ("{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Replaces the document's contents with the RTF (or plain text) in bytes.
// On refusal the document holds the bytes as plain text.
RtfReadResult ReadRtf(std::string_view bytes, QTextDocument& document, const RtfLimits& limits = {});

// Inserts RTF at the cursor position of a document (pasted or inserted rich text);
// false, inserting nothing, when the bytes are refused.
RtfReadResult InsertRtf(std::string_view bytes, QTextCursor& cursor, const RtfLimits& limits = {});

} // namespace rux::richedit
