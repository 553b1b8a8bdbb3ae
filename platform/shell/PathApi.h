#pragma once
// Path calls on wide texts. Paths use "/" between their parts; a name that
// starts with a dot (a hidden file) is a name, not an extension.

#include "platform/base/WinTypes.h"

// The absolute path: a relative one is taken from the current folder, and "."
// and ".." parts are resolved by the text alone. Returns its length; when the
// buffer is too small, the size needed with the terminator and nothing written;
// 0 for an empty path. filePart, when given, points at the last part's name
// in the buffer (null when the path ends with "/").
DWORD GetFullPathNameW(LPCWSTR path, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// The last part's name (after the last "/").
LPCWSTR PathFindFileNameW(LPCWSTR path);
// The last part's extension with its dot, or the terminator when it has none.
LPCWSTR PathFindExtensionW(LPCWSTR path);
// Cuts the extension off, in place.
void PathRemoveExtensionW(LPWSTR path);
// Cuts the last part off, in place; FALSE when nothing was cut.
BOOL PathRemoveFileSpecW(LPWSTR path);
// Appends a part with one "/" between, in a buffer of MAX_PATH characters;
// FALSE and the path unchanged when the result would not fit.
BOOL PathAppendW(LPWSTR path, LPCWSTR more);
BOOL PathFileExistsW(LPCWSTR path);
