#include "platform/com/interfaces/TaskMemory.h"

#include <cstdlib>

void* CoTaskMemAlloc(std::size_t byteCount)
{
    // A zero-sized request still yields a distinct block, as callers free what they get.
    return std::malloc(byteCount == 0 ? 1 : byteCount);
}

void* CoTaskMemRealloc(void* block, std::size_t byteCount)
{
    if (block == nullptr)
        return CoTaskMemAlloc(byteCount);
    if (byteCount == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, byteCount);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}
