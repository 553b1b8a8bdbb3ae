#pragma once
// Movable memory blocks, as the clipboard hands data over: a block has an exact
// size, is locked to reach its bytes and freed by its owner. Handles are checked:
// a freed or unknown handle is refused instead of reaching freed memory.

#include "platform/base/WinTypes.h"

#include <cstddef>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of exactly the size (zero-filled); null when it cannot be made.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes, or null for a bad handle; every lock needs an unlock.
void* GlobalLock(HGLOBAL block);
// FALSE once the block is no longer locked.
BOOL GlobalUnlock(HGLOBAL block);
// 0 for a bad handle.
std::size_t GlobalSize(HGLOBAL block);
// Null when freed, the handle itself for a bad one.
HGLOBAL GlobalFree(HGLOBAL block);
