#pragma once
// The clipboard over the desktop's: opened by one owner at a time, emptied
// before new data is put on it, data handed over as movable blocks of exactly
// their size. What is put on it reaches the desktop's clipboard when it is closed.

#include "platform/base/WinHandles.h"
#include "platform/clipboard/ClipboardFormats.h"
#include "platform/clipboard/GlobalMemory.h"

// FALSE while it is open already.
BOOL OpenClipboard(HWND owner);
// Frees the blocks read while it was open; what was put on it is published.
BOOL CloseClipboard();
// Makes the opener the owner of new contents; FALSE unless open.
BOOL EmptyClipboard();
// Puts the block's bytes on the clipboard under the format; the clipboard owns
// the block from then on. Null unless open and emptied, or for a bad block or format.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
// The format's bytes as a block of exactly their size, owned by the clipboard
// and valid until it is closed; null unless open or when the format is absent.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
