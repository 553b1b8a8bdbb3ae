// Compiled into each executable that links mimalloc (cmake/RuxAllocator.cmake).
#include <mimalloc.h>

#include <sys/mman.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The anonymous mapping that holds address, advised to take large pages: the
// allocator mapped its first region while the libraries started, before the
// option below was set, and that region serves the program's small objects
// until it is full.
void AdviseLargePagesAround(const void* address)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &start, &end) != 2 || at < start || at >= end)
            continue;
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        break;
    }
    std::fclose(maps);
}

// Large (2 MiB) pages where the system gives them: a project of a million
// tasks fills about a gigabyte with small objects, and with 4 KiB pages the
// first touch of every page and the address-translation misses that follow
// cost as much as building the objects. Set before main, ahead of the
// program's first large allocations. MIMALLOC_LARGE_OS_PAGES in the
// environment still decides, as the allocator documents.
[[gnu::constructor(101)]] void UseLargePages()
{
    if (std::getenv("MIMALLOC_LARGE_OS_PAGES") != nullptr)
        return;
    mi_option_enable(mi_option_large_os_pages);
    void* probe = mi_malloc(1);
    AdviseLargePagesAround(probe);
    mi_free(probe);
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
