#include "common/memory/HeapWarmUp.h"

#include "platform/zip/ZipReader.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#if __has_include(<mimalloc.h>)
#include <mimalloc.h>
#define RUX_HEAP_WARMUP_ALLOCATOR 1
#endif

namespace rux::memory {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
// Below this much text (some 35,000 tasks) a document's fresh pages cost too
// little to be worth a thread.
constexpr std::uint64_t kSmallestText = 32 * kMiB;
// The open takes about 1.45 bytes per byte of text for a million tasks and
// 1.8 for 100,000: a share of the text and a part that does not grow with it
// (the window's first rows, the indexes' first blocks). Planning for a little
// less than it takes means what is populated is used; a region populated past
// what the document takes would stay resident unused.
constexpr std::uint64_t kPlannedPerText = 28;
constexpr std::uint64_t kPlannedPerTextDivisor = 20;
constexpr std::uint64_t kPlannedBeside = 48 * kMiB;
constexpr std::uint64_t kPhysicalShareDivisor = 4;
// The allocator hands out its regions in blocks of this size.
constexpr std::uint64_t kBlock = 32 * kMiB;
// Populated one large page at a time: the system holds its address-space lock
// while it populates, and the reader's own calls that change the address space
// wait for it.
constexpr std::size_t kPopulateStep = 2 * kMiB;

} // namespace

std::uint64_t PlannedWarmUpBytes(std::uint64_t textBytes, std::uint64_t physicalBytes, std::uint64_t heldBytes,
                                 std::uint64_t ownBytes)
{
    if (textBytes < kSmallestText)
        return 0;
    constexpr std::uint64_t kLargest = ~std::uint64_t(0);
    const std::uint64_t parts = textBytes / kPlannedPerTextDivisor;
    const std::uint64_t share =
        parts <= kLargest / kPlannedPerText - 1
            ? parts * kPlannedPerText + textBytes % kPlannedPerTextDivisor * kPlannedPerText / kPlannedPerTextDivisor
            : kLargest;
    const std::uint64_t wanted = share <= kLargest - kPlannedBeside ? share + kPlannedBeside : kLargest;
    const std::uint64_t bound = physicalBytes / kPhysicalShareDivisor;
    const std::uint64_t total = std::min(wanted, bound);
    const std::uint64_t reused = heldBytes > ownBytes ? heldBytes - ownBytes : 0;
    if (total <= reused)
        return 0;
    // The nearest whole block, but never past the bound.
    const std::uint64_t room = total - reused;
    const std::uint64_t nearest = (room / kBlock + (room % kBlock >= kBlock / 2 ? 1 : 0)) * kBlock;
    return nearest <= bound - reused ? nearest : (bound - reused) / kBlock * kBlock;
}

std::uint64_t DocumentTextBytes(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uint64_t fileBytes = std::filesystem::file_size(file, error);
    if (error)
        return 0;
    zip::ZipReader package;
    if (!package.Open(file))
        return fileBytes;
    // The sizes a package declares are the file's word, not a fact: no more is
    // believed than a document's text packs into (about 20 to 45 times here).
    constexpr std::uint64_t kMostPacking = 64;
    return std::min(package.DeclaredTotalSize(), fileBytes * kMostPacking);
}

#ifdef RUX_HEAP_WARMUP_ALLOCATOR

namespace {

// The allocator's calls, found in the running program: absent when it runs on
// another allocator (the sanitizers bring their own).
struct AllocatorCalls {
    decltype(&mi_reserve_os_memory_ex) reserve = nullptr;
    decltype(&mi_arena_area) area = nullptr;
    decltype(&mi_option_is_enabled) optionEnabled = nullptr;
    decltype(&mi_process_info) processInfo = nullptr;
    decltype(&mi_manage_os_memory_ex) manage = nullptr;

    AllocatorCalls()
        : reserve(Find<decltype(reserve)>("mi_reserve_os_memory_ex")), area(Find<decltype(area)>("mi_arena_area")),
          optionEnabled(Find<decltype(optionEnabled)>("mi_option_is_enabled")),
          processInfo(Find<decltype(processInfo)>("mi_process_info")),
          manage(Find<decltype(manage)>("mi_manage_os_memory_ex"))
    {
    }
    bool Present() const
    {
        return reserve != nullptr && area != nullptr && optionEnabled != nullptr && processInfo != nullptr &&
               manage != nullptr;
    }
    // What the allocator holds from the system, in use or kept for reuse.
    std::uint64_t Held() const
    {
        std::size_t elapsed = 0, user = 0, system = 0, rss = 0, peakRss = 0, commit = 0, peakCommit = 0, faults = 0;
        processInfo(&elapsed, &user, &system, &rss, &peakRss, &commit, &peakCommit, &faults);
        return commit;
    }

private:
    template <typename Call>
    static Call Find(const char* name)
    {
        return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
    }
};

// The thread that populates the region set aside; stopped and joined when the
// next region starts and when the program ends.
class Populator {
public:
    ~Populator() { Stop(); }

    // ours: the region is not the allocator's yet (see HandOver).
    void Start(char* start, std::size_t size, bool ours)
    {
        Stop();
        stop_ = false;
        ours_ = ours;
        try {
            thread_ = std::thread([this, start, size] { Populate(start, size); });
        } catch (const std::system_error&) {
            // No thread to spare: the region is populated by the reader's own first writes, as without it.
        }
    }

    // The region becomes the allocator's: from the next step on the thread
    // populates it without writing to it. Returns once a step that writes has ended.
    void HandOver()
    {
        std::lock_guard lock(writing_);
        ours_ = false;
    }

    void Stop()
    {
        if (!thread_.joinable())
            return;
        stop_ = true;
        thread_.join();
    }

private:
    void Populate(char* start, std::size_t size)
    {
        const long pageSize = sysconf(_SC_PAGESIZE);
        const std::size_t page = pageSize > 0 ? std::size_t(pageSize) : kPopulateStep;
        for (std::size_t offset = 0; offset < size && !stop_; offset += kPopulateStep) {
            const std::size_t length = std::min(kPopulateStep, size - offset);
            {
                std::lock_guard lock(writing_);
                if (ours_) {
                    // Nothing else uses the region yet: a write to each page faults it in
                    // without the address-space lock that populating holds, on which the
                    // main thread's own mappings (its windows, its libraries) would wait.
                    // The pages are cleared ones, and a zero keeps them so.
                    for (std::size_t at = 0; at < length; at += page)
                        static_cast<volatile char*>(start + offset)[at] = 0;
                    continue;
                }
            }
            // Populating for writing maps cleared pages where none are mapped and
            // leaves mapped ones as they are: what the reader already wrote stays.
            if (madvise(start + offset, length, MADV_POPULATE_WRITE) != 0)
                return;
        }
    }

    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex writing_;
    bool ours_ = false; // under writing_
};

bool SwitchedOff()
{
    const char* value = std::getenv("RUX_HEAP_WARMUP");
    return value != nullptr && std::strcmp(value, "0") == 0;
}

std::uint64_t PhysicalBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

// A region mapped and being populated ahead of the read that is to take it:
// not yet the allocator's, so the program's other memory (its windows, the
// threads its libraries start) is not served from it in the meantime.
struct PreparedRegion {
    char* start = nullptr;
    std::size_t size = 0;
};

// The allocator's calls, the populating thread and the prepared region, used under one lock.
struct WarmUpState {
    AllocatorCalls calls;
    Populator populator;
    PreparedRegion prepared;
    std::mutex mutex;
    // What the allocator holds before the program first plans for a document
    // is the program's own, in use: a document's objects reuse none of it.
    std::uint64_t OwnBytes()
    {
        static const std::uint64_t own = calls.Held();
        return own;
    }
    // Starts populating a fresh region, in large pages where the allocator takes them.
    void Populate(char* start, std::size_t size, bool ours)
    {
        if (calls.optionEnabled(mi_option_large_os_pages))
            madvise(start, size, MADV_HUGEPAGE);
        populator.Start(start, size, ours);
    }
};

WarmUpState* State()
{
    if (SwitchedOff())
        return nullptr;
    static WarmUpState state;
    return state.calls.Present() ? &state : nullptr;
}

// Fresh address space of size bytes (a whole number of blocks), aligned to a
// block as the allocator's regions are; null when none is to be had.
char* MapAligned(std::size_t size)
{
    const std::size_t spare = std::size_t(kBlock);
    void* mapped =
        mmap(nullptr, size + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (address + spare - 1) / spare * spare;
    if (aligned > address)
        munmap(mapped, aligned - address);
    if (const std::size_t tail = address + spare - aligned; tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<char*>(aligned);
}

void ReleasePrepared(WarmUpState& state)
{
    if (state.prepared.start == nullptr)
        return;
    state.populator.Stop();
    munmap(state.prepared.start, state.prepared.size);
    state.prepared = {};
}

} // namespace

std::uint64_t PrepareForDocument(std::uint64_t textBytes)
{
    WarmUpState* state = State();
    if (state == nullptr)
        return 0;
    std::lock_guard lock(state->mutex);
    if (state->prepared.start != nullptr)
        return state->prepared.size;
    const std::uint64_t planned =
        PlannedWarmUpBytes(textBytes, PhysicalBytes(), state->calls.Held(), state->OwnBytes());
    if (planned == 0)
        return 0;
    char* start = MapAligned(planned);
    if (start == nullptr)
        return 0;
    state->prepared = {start, std::size_t(planned)};
    state->Populate(start, planned, true);
    return planned;
}

void ReleasePreparedRegion()
{
    if (WarmUpState* state = State()) {
        std::lock_guard lock(state->mutex);
        ReleasePrepared(*state);
    }
}

std::uint64_t WarmUpForDocument(std::uint64_t textBytes)
{
    WarmUpState* state = State();
    if (state == nullptr)
        return 0;
    AllocatorCalls& calls = state->calls;
    std::lock_guard lock(state->mutex);
    const std::uint64_t planned = PlannedWarmUpBytes(textBytes, PhysicalBytes(), calls.Held(), state->OwnBytes());
    if (state->prepared.start != nullptr) {
        // The region prepared for this document goes to the allocator whole,
        // populated as far as the thread has got; the thread goes on beside
        // the reader. A document that needs none gives it back.
        const PreparedRegion region = state->prepared;
        mi_arena_id_t arena = 0;
        if (planned != 0)
            state->populator.HandOver();
        if (planned == 0 || !calls.manage(region.start, region.size, true, false, true, -1, false, &arena)) {
            ReleasePrepared(*state);
            return 0;
        }
        state->prepared = {};
        return region.size;
    }
    if (planned == 0)
        return 0;
    // Committed, so that the allocator never changes its protection and the
    // pages can be populated; not marked as the allocator's large pages, which
    // only some of its requests may take: the large-page advice is given here.
    mi_arena_id_t arena = 0;
    if (calls.reserve(planned, true, false, false, &arena) != 0)
        return 0;
    std::size_t size = 0;
    char* start = static_cast<char*>(calls.area(arena, &size));
    if (start == nullptr || size == 0)
        return 0;
    state->Populate(start, size, false);
    return size;
}

#else

std::uint64_t PrepareForDocument(std::uint64_t)
{
    return 0;
}

void ReleasePreparedRegion() {}

std::uint64_t WarmUpForDocument(std::uint64_t)
{
    return 0;
}

#endif

} // namespace rux::memory
