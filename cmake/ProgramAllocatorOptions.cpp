// Compiled into each executable that links mimalloc (cmake/RuxAllocator.cmake).
#include <mimalloc.h>

#include <cstdlib>

namespace {

// Large (2 MiB) pages where the system gives them: a project of a million
// tasks fills about a gigabyte with small objects, and with 4 KiB pages the
// first touch of every page and the address-translation misses that follow
// cost as much as building the objects. Set before main, ahead of the
// program's first large allocations. MIMALLOC_LARGE_OS_PAGES in the
// environment still decides, as the allocator documents.
[[gnu::constructor(101)]] void UseLargePages()
{
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") == nullptr)
        mi_option_enable(mi_option_large_os_pages);
}

// Before a large document is read, the program sets aside a committed region
// that the allocator takes its blocks from before the system, and populates it
// on a thread of its own (common/memory/HeapWarmUp.cpp): the kernel's clearing
// of the fresh pages, a fifth of a large open, then runs beside the reader, or,
// for the document named when the program starts, while the main window is
// built. RUX_HEAP_WARMUP=0 in the environment turns it off.

// Freed memory goes back to the system after the allocator's own short delay.
// Holding it longer (or for good) spares a second open of a large project most
// of its page faults, but not a measurable part of its time, and the first
// open, the one that counts, meets the same faults either way.

} // namespace
