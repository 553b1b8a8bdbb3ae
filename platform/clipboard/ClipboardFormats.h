#pragma once
// Clipboard formats: the standard text format and formats registered by name.
// A name gets one number for the life of the process (names compare without
// regard to case); on the clipboard each format is a MIME type, so programs that
// register the same name meet under the same type whatever numbers they hold.

#include "platform/base/WinTypes.h"

#include <QString>

#include <string>

inline constexpr UINT CF_UNICODETEXT = 13;

// The format's number, from 0xC000 up; 0 for a null or empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);
// Copies a registered format's name; its length, or 0 for an unknown format.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int capacity);

namespace rux::clipboard {

// The MIME type that carries the format; empty for an unknown format.
QString MimeTypeOf(UINT format);

} // namespace rux::clipboard
