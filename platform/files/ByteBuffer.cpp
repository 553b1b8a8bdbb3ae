#include "platform/files/ByteBuffer.h"

#include <sys/mman.h>

namespace rux::files {

void* MapLargeBuffer(std::size_t bytes)
{
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: without huge pages the buffer works as well, page by page.
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

void UnmapLargeBuffer(void* memory, std::size_t bytes) noexcept
{
    ::munmap(memory, bytes);
}

} // namespace rux::files
