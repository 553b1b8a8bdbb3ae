#pragma once
// Memory that crosses an interface boundary: whoever receives it frees it with
// CoTaskMemFree, whichever module allocated it.

#include <cstddef>

void* CoTaskMemAlloc(std::size_t byteCount);
// A null block behaves as CoTaskMemAlloc; a byte count of 0 frees the block and gives null.
void* CoTaskMemRealloc(void* block, std::size_t byteCount);
// Null is accepted.
void CoTaskMemFree(void* block);
