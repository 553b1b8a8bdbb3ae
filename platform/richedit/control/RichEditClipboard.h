#pragma once
// What the control puts on and takes from the clipboard: RTF ("text/rtf"),
// HTML and plain text, so rich text moves to and from other editors.

#include <QTextCursor>

class QMimeData;

namespace rux::richedit {

inline constexpr const char* kRtfMimeType = "text/rtf";
inline constexpr const char* kRtfApplicationMimeType = "application/rtf";

// The selection in every format offered; the caller owns the result.
QMimeData* MimeOfSelection(const QTextCursor& cursor);
// Whether data holds a format the control takes.
bool CanInsertMime(const QMimeData* data);
// Inserts data at the cursor, RTF first, then HTML, then plain text; false when nothing fits.
bool InsertMime(QTextCursor& cursor, const QMimeData* data);

} // namespace rux::richedit
